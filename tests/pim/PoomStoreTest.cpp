/*
 * Drives the Outlook object model over a real device folder and checks what is stored, found,
 * refused and kept across a restart. Each test starts booted, logged on and with an empty store.
 * Tests write through one item object and read back by asking the store for the item again, which
 * separates what is merely set on an object from what has been saved. Boot and Halt can be called
 * in the middle of a test, because the folder outlives the device.
 */
#include "platform/kernel/Device.h"
#include "platform/services/pim/Poom.h"
#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace {

using namespace ce;

// A device in a fresh folder, with the test's thread attached to it and the component system
// initialised, so the object model can be called as a program calls it.
class PoomStoreTest : public testing::Test {
protected:
    void SetUp() override { Boot(); }
    void TearDown() override { Halt(); }

    // Each step needs the one before: device, attached thread, component system, application
    // object, log-on. Called again after Halt, it opens the same folder and finds the items saved
    // earlier.
    void Boot() {
        m_device.emplace(Device::Options{m_root.path(), ClockMode::Manual, std::nullopt});
        m_scope.emplace(*m_device);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(
            CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, &m_app),
            S_OK);
        ASSERT_EQ(m_app->Logon(HWND{}), S_OK);
    }
    // Runs Boot's steps backwards. The checks are there because a failed assertion in Boot only
    // leaves Boot, and TearDown still comes here with the later members unset.
    void Halt() {
        if (m_app)
            m_app->Logoff();
        m_app.reset();
        // CoUninitialize has to run while the thread is still attached to the device.
        if (m_scope)
            CoUninitialize();
        m_scope.reset();
        m_device.reset();
    }

    // Returns null when the folder cannot be had, after recording the failure.
    std::shared_ptr<IPOutlookItemCollection> Items(int folder) {
        std::shared_ptr<IFolder> f;
        EXPECT_EQ(m_app->GetDefaultFolder(folder, &f), S_OK);
        std::shared_ptr<IPOutlookItemCollection> items;
        if (f) {
            EXPECT_EQ(f->get_Items(&items), S_OK);
        }
        return items;
    }

    // Creates, fills and saves a contact and gives back its identifier. Contacts enter the
    // collection in the order of these calls, which the search tests depend on.
    CEOID AddContact(const char16_t* fileAs, const char16_t* first, const char16_t* last,
                     std::optional<std::vector<BYTE>> picture = std::nullopt) {
        std::shared_ptr<IDispatch> created;
        EXPECT_EQ(m_app->CreateItem(olContactItem, &created), S_OK);
        std::shared_ptr<IContact> contact;
        EXPECT_EQ(QueryInterface(created, &contact), S_OK);
        contact->put_FileAs(fileAs);
        contact->put_FirstName(first);
        contact->put_LastName(last);
        if (picture) {
            std::shared_ptr<IItem> item;
            // A second interface on the same new object, so the one Save below stores the names
            // and the picture together.
            EXPECT_EQ(QueryInterface(created, &item), S_OK);
            std::shared_ptr<IStream> stream;
            EXPECT_EQ(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ | GENERIC_WRITE, &stream), S_OK);
            ULONG written = 0;
            EXPECT_EQ(stream->Write(picture->data(), static_cast<ULONG>(picture->size()), &written), S_OK);
            // Without the commit the written bytes would stay in the stream and Save would store
            // no picture.
            EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
        }
        EXPECT_EQ(contact->Save(), S_OK);
        LONG oid = 0;
        // Asked for after Save, when the contact is in the store and must have a number other than
        // 0.
        contact->get_Oid(&oid);
        EXPECT_NE(oid, 0);
        return static_cast<CEOID>(oid);
    }

    std::u16string FileAsOf(const std::shared_ptr<IDispatch>& found) {
        std::shared_ptr<IContact> contact;
        // A marker that differs from an empty FileAs, so a failed comparison tells the two apart.
        if (FAILED(QueryInterface(found, &contact)))
            return u"<none>";
        std::u16string value;
        contact->get_FileAs(&value);
        return value;
    }

    // Fetches the item anew by its identifier and so sees only saved state. A missing item and a
    // contact without a picture both give nullopt.
    std::optional<std::vector<BYTE>> PictureOf(CEOID oid) {
        std::shared_ptr<IItem> item;
        if (FAILED(m_app->GetItemFromOidEx(oid, 0, &item)))
            return std::nullopt;
        std::shared_ptr<IStream> stream;
        if (FAILED(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ, &stream)))
            return std::nullopt;
        // Room for the few bytes these tests store; a longer picture would come back cut to 1024.
        std::vector<BYTE> bytes(1024);
        ULONG read = 0;
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        bytes.resize(read);
        return bytes;
    }

    travona::testing::TempRoot m_root;
    std::optional<Device> m_device;
    std::optional<Device::HostScope> m_scope;
    std::shared_ptr<IPOutlookApp2> m_app;
};

TEST_F(PoomStoreTest, FindTakesTheFirstMatchInCollectionOrderAndFindNextGoesOn) {
    AddContact(u"Brandt, Ada", u"Ada", u"Brandt");
    AddContact(u"Brandt, Max", u"Max", u"Brandt");
    AddContact(u"Weber, Eve", u"Eve", u"Weber");
    auto items = Items(olFolderContacts);
    int count = 0;
    ASSERT_EQ(items->get_Count(&count), S_OK);
    EXPECT_EQ(count, 3);
    std::shared_ptr<IDispatch> found;
    ASSERT_EQ(items->Item(1, &found), S_OK);
    EXPECT_EQ(FileAsOf(found), u"Brandt, Ada");
    // Items are numbered 1 to 3, so 4 is past the end.
    EXPECT_EQ(items->Item(4, &found), E_INVALIDARG);

    // The comparison ignores case: "brandt" finds "Brandt".
    ASSERT_EQ(items->Find(u"[LastName] = \"brandt\"", &found), S_OK);
    EXPECT_EQ(FileAsOf(found), u"Brandt, Ada");
    ASSERT_EQ(items->FindNext(&found), S_OK);
    EXPECT_EQ(FileAsOf(found), u"Brandt, Max");
    // Running out of matches is a success with a null result, so a caller has to test the pointer
    // and not the code.
    ASSERT_EQ(items->FindNext(&found), S_OK);
    EXPECT_FALSE(found);

    // Eve is named first, but Max was added before her: the collection's order decides, not the
    // order of the terms.
    ASSERT_EQ(items->Find(u"[FirstName] = \"Eve\" OR [FirstName] = \"Max\"", &found), S_OK);
    EXPECT_EQ(FileAsOf(found), u"Brandt, Max");
    ASSERT_EQ(items->Find(u"[FirstName] = \"Nobody\"", &found), S_OK);
    EXPECT_FALSE(found);
}

TEST_F(PoomStoreTest, MalformedOrHostileRestrictionsFindNothingAndChangeNothing) {
    CEOID ada = AddContact(u"Brandt, Ada", u"Ada", u"Brandt", std::vector<BYTE>{1, 2, 3});
    auto items = Items(olFolderContacts);
    const char16_t* hostile[] = {
        u"[FileAs] = \"x\" OR 1=1",
        u"[FileAs] = \"\"; DELETE FROM items; --\"",
        u"[FileAs] = \"x'; DROP TABLE items; --\"",
        u"[FileAs] = \"\" OR \"\" = \"\"",
        u"[oid] <> \"0\"",
        u"[FileAs) = \"x\"",
        u"",
        nullptr,
    };
    for (const char16_t* restriction : hostile) {
        std::shared_ptr<IDispatch> found;
        // The result code is left open here; what counts is that no item comes back.
        items->Find(restriction, &found);
        // The null case needs its own text, as no string can be built from a null pointer.
        EXPECT_FALSE(found) << (restriction ? std::string(restriction,
                                                          restriction +
                                                              std::char_traits<char16_t>::length(restriction))
                                            : "null");
    }
    int count = 0;
    items->get_Count(&count);
    // The contact and its picture are both still there after all the restrictions have run.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(PictureOf(ada), (std::vector<BYTE>{1, 2, 3}));
    std::shared_ptr<IDispatch> found;
    EXPECT_EQ(items->Find(u"[Subject] = \"x\"", &found), E_INVALIDARG); // not a contact's property
}

TEST_F(PoomStoreTest, PictureStreamChangesTheItemOnlyWhenCommittedAndSaved) {
    CEOID oid = AddContact(u"Brandt, Ada", u"Ada", u"Brandt");
    EXPECT_FALSE(PictureOf(oid)); // no picture: nothing to read

    std::shared_ptr<IItem> item;
    ASSERT_EQ(m_app->GetItemFromOidEx(oid, 0, &item), S_OK);
    std::shared_ptr<IStream> stream;
    ASSERT_EQ(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ | GENERIC_WRITE, &stream), S_OK);
    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    // Opening for writing works without a picture and starts with an empty stream, while opening
    // for reading only, as PictureOf does, fails.
    EXPECT_EQ(stat.cbSize.QuadPart, 0u);
    const BYTE bytes[] = {9, 8, 7, 6};
    ASSERT_EQ(stream->SetSize(ULARGE_INTEGER{4}), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(bytes, 4, &written), S_OK);
    EXPECT_EQ(written, 4u);
    // Save stores the item's own state, and the four bytes are still only in the stream.
    ASSERT_EQ(item->Save(), S_OK); // nothing committed yet
    EXPECT_FALSE(PictureOf(oid));

    ASSERT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
    EXPECT_FALSE(PictureOf(oid)); // committed to the item, not yet saved
    ASSERT_EQ(item->Save(), S_OK);
    EXPECT_EQ(PictureOf(oid), (std::vector<BYTE>{9, 8, 7, 6}));

    // Survives a restart of the device.
    stream.reset();
    item.reset();
    Halt();
    Boot();
    // Only the folder carried over; device, session and application object are all new.
    EXPECT_EQ(PictureOf(oid), (std::vector<BYTE>{9, 8, 7, 6}));
}

TEST_F(PoomStoreTest, ReadOnlyStreamsAndOtherPropertiesAreRefused) {
    CEOID oid = AddContact(u"Brandt, Ada", u"Ada", u"Brandt", std::vector<BYTE>{1});
    std::shared_ptr<IItem> item;
    ASSERT_EQ(m_app->GetItemFromOidEx(oid, 0, &item), S_OK);
    std::shared_ptr<IStream> stream;
    // Asks for writing on purpose: it is the property that is refused, not the access.
    EXPECT_EQ(item->OpenProperty(PIMPR_PICTURE + 1, GENERIC_READ | GENERIC_WRITE, &stream), E_INVALIDARG);
    ASSERT_EQ(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ, &stream), S_OK);
    const BYTE b = 0;
    EXPECT_EQ(stream->Write(&b, 1, nullptr), STG_E_ACCESSDENIED);
    EXPECT_EQ(stream->SetSize(ULARGE_INTEGER{0}), STG_E_ACCESSDENIED);
    // The second argument must be 0. `item` held a contact until now, so the next check shows that
    // a failed call clears it.
    EXPECT_EQ(m_app->GetItemFromOidEx(oid, 1, &item), E_INVALIDARG);
    EXPECT_FALSE(item);
}

TEST_F(PoomStoreTest, DeletedItemsAreGoneAndTheirIdentifiersAreNotReused) {
    CEOID first = AddContact(u"A", u"A", u"A");
    std::shared_ptr<IItem> item;
    ASSERT_EQ(m_app->GetItemFromOidEx(first, 0, &item), S_OK);
    ASSERT_EQ(item->Delete(), S_OK);
    // The object outlives its stored item, but saving it must not bring the item back.
    EXPECT_EQ(item->Save(), E_FAIL);
    EXPECT_TRUE(FAILED(m_app->GetItemFromOidEx(first, 0, &item)));
    CEOID second = AddContact(u"B", u"B", u"B");
    // Comparing with "greater" is stricter than "different": even after the only contact is
    // deleted, numbering goes on upwards.
    EXPECT_GT(second, first);
}

TEST_F(PoomStoreTest, AppointmentsKeepCollectionOrderSubjectAndStart) {
    // Out of time order, so a collection sorted by start would fail. The fractions are exact in
    // binary, which lets the values be compared with plain equality below.
    const double starts[] = {39886.5, 39880.25, 39881.0}; // next week listed before tomorrow
    const char16_t* subjects[] = {u"Next week", u"Tomorrow", u"Later"};
    for (int i = 0; i < 3; ++i) {
        std::shared_ptr<IDispatch> created;
        ASSERT_EQ(m_app->CreateItem(olAppointmentItem, &created), S_OK);
        std::shared_ptr<IAppointment> appointment;
        ASSERT_EQ(QueryInterface(created, &appointment), S_OK);
        appointment->put_Subject(subjects[i]);
        ASSERT_EQ(appointment->put_Start(starts[i]), S_OK);
        ASSERT_EQ(appointment->Save(), S_OK);
    }
    auto items = Items(olFolderCalendar);
    int count = 0;
    items->get_Count(&count);
    ASSERT_EQ(count, 3);
    for (int i = 1; i <= 3; ++i) {
        std::shared_ptr<IDispatch> found;
        ASSERT_EQ(items->Item(i, &found), S_OK);
        std::shared_ptr<IAppointment> appointment;
        ASSERT_EQ(QueryInterface(found, &appointment), S_OK);
        std::u16string subject;
        DATE start = 0;
        appointment->get_Subject(&subject);
        appointment->get_Start(&start);
        // The collection counts from 1 and the arrays from 0.
        EXPECT_EQ(subject, subjects[i - 1]);
        EXPECT_EQ(start, starts[i - 1]);
    }
    EXPECT_EQ(Items(olFolderContacts)->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0); // the folders keep their own items
    std::shared_ptr<IItem> item;
    std::shared_ptr<IDispatch> first;
    items->Item(1, &first);
    ASSERT_EQ(QueryInterface(first, &item), S_OK);
    std::shared_ptr<IStream> stream;
    // Pictures belong to contacts; an appointment offers the same interface but refuses the
    // property.
    EXPECT_EQ(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ | GENERIC_WRITE, &stream), E_INVALIDARG);
    std::shared_ptr<IAppointment> appointment;
    ASSERT_EQ(QueryInterface(first, &appointment), S_OK);
    // A billion days lies millions of years ahead, far beyond the year 9999 where such dates end.
    EXPECT_EQ(appointment->put_Start(1e9), E_INVALIDARG);
}

TEST_F(PoomStoreTest, CreationNeedsAnInitialisedThreadTheRightClassAndALogOn) {
    std::shared_ptr<IPOutlookApp2> other;
    const CLSID wrong{0x12345678, 0, 0, {}};
    EXPECT_EQ(CoCreateInstance(wrong, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, &other),
              REGDB_E_CLASSNOTREG);
    // The class exists, but the interface asked for does not match the type of the pointer that is
    // to receive it.
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &other),
              E_NOINTERFACE);
    std::shared_ptr<IPOutlookApp> first;
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &first),
              S_OK);
    std::shared_ptr<IFolder> folder;
    // The fixture's own application object is logged on all the while, so log-on counts for each
    // object and not for the device.
    EXPECT_EQ(first->GetDefaultFolder(olFolderCalendar, &folder), E_FAIL); // not logged on
    EXPECT_EQ(first->Logon(HWND{}), S_OK);
    EXPECT_EQ(first->GetDefaultFolder(olFolderCalendar, &folder), S_OK);
    // 11 is none of the folders the store knows; being logged on does not help.
    EXPECT_EQ(first->GetDefaultFolder(11, &folder), E_INVALIDARG);
    EXPECT_EQ(first->Logoff(), S_OK);
    EXPECT_EQ(first->GetDefaultFolder(olFolderCalendar, &folder), E_FAIL);

    CoUninitialize();
    // `first` still holds the object from before, so the null check after this shows that the
    // failure cleared it.
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &first),
              CO_E_NOTINITIALIZED);
    EXPECT_FALSE(first);
    // Balances the call above: Halt will uninitialise once more and releases the fixture's
    // application object before that.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
}

} // namespace
