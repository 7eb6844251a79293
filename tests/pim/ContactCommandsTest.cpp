/*
 * Runs console command lines against a device and then reads the resulting contacts and
 * appointments back through the Outlook object model, so the commands are judged by what they
 * stored and not by their own words. SetUp builds a second console on the fixture's phone and
 * registers just the contact commands on it. Run splits and executes one line, and Listing opens
 * its own session to copy a folder into plain entries that can be compared whole.
 */
#include "device/console/ContactCommands.h"
#include "platform/services/pim/Poom.h"
#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ce;

class ContactCommandsTest : public travona::testing::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        m_console = std::make_unique<travona::Console>(phone());
        travona::RegisterContactCommands(*m_console);
    }
    void TearDown() override {
        // The console was built on the fixture's phone, so it goes before the base class takes
        // that down.
        m_console.reset();
        DeviceFixture::TearDown();
    }
    travona::ConsoleResult Run(const std::string& line) {
        // A line that cannot be split runs as an empty argument list, so the console decides what
        // to answer.
        return m_console->Execute(travona::Console::SplitLine(line).value_or(travona::Console::Args{}));
    }

    struct Entry {
        std::u16string text;
        DATE start;
        bool operator==(const Entry&) const = default;
    };
    // The folder's items in collection order: FileAs for contacts, subject and start for appointments.
    std::vector<Entry> Listing(int folder) {
        Device::HostScope scope(device());
        std::vector<Entry> entries;
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        {
            // The inner block releases every interface pointer before CoUninitialize runs.
            std::shared_ptr<IPOutlookApp> app;
            EXPECT_EQ(
                CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &app),
                S_OK);
            app->Logon(HWND{});
            std::shared_ptr<IFolder> f;
            std::shared_ptr<IPOutlookItemCollection> items;
            app->GetDefaultFolder(folder, &f);
            f->get_Items(&items);
            int count = 0;
            items->get_Count(&count);
            // The collection counts from 1, so the last item is at `count` itself.
            for (int i = 1; i <= count; ++i) {
                std::shared_ptr<IDispatch> item;
                items->Item(i, &item);
                Entry entry{};
                std::shared_ptr<IContact> contact;
                std::shared_ptr<IAppointment> appointment;
                if (SUCCEEDED(QueryInterface(item, &contact))) {
                    contact->get_FileAs(&entry.text);
                } else if (SUCCEEDED(QueryInterface(item, &appointment))) {
                    appointment->get_Subject(&entry.text);
                    appointment->get_Start(&entry.start);
                }
                entries.push_back(entry);
            }
            app->Logoff();
        }
        CoUninitialize();
        return entries;
    }

    std::unique_ptr<travona::Console> m_console;
};

TEST_F(ContactCommandsTest, AppointmentsAreAddedInCollectionOrderWithTheirLocalStart) {
    ASSERT_TRUE(Run("appointment 2009-03-14T09:00:00 \"Next week\"").ok);
    ASSERT_TRUE(Run("appointment 2009-03-08T00:30:00 Dentist at noon").ok);
    // Starts are days since 30 December 1899: 8 March 2009 is day 39880, and 00:30 adds 30/1440 =
    // 0.0208333. The later date stays first because it was added first.
    EXPECT_EQ(Listing(olFolderCalendar),
              (std::vector<Entry>{{u"Next week", 39886.375}, {u"Dentist at noon", 39880.020833333336}}));
    // February has no 30th, and the next line names no subject; neither may leave an item behind.
    EXPECT_FALSE(Run("appointment 2009-02-30T10:00:00 Nothing").ok);
    EXPECT_FALSE(Run("appointment 2009-03-08T10:00:00").ok);
    EXPECT_EQ(Listing(olFolderCalendar).size(), 2u);
}

TEST_F(ContactCommandsTest, ContactAddTakesAFileAsAndAnOptionalHostPicture) {
    ASSERT_TRUE(Run("contact add \"Brandt, Ada\"").ok);
    EXPECT_FALSE(Run("contact add Max /nonexistent/picture.png").ok);
    EXPECT_FALSE(Run("contact remove Ada").ok);
    // Neither refused line changed the folder: no Max without his picture, and "Ada" is not the
    // whole FileAs. A contact leaves `start` at 0.
    EXPECT_EQ(Listing(olFolderContacts), (std::vector<Entry>{{u"Brandt, Ada", 0}}));
}

TEST_F(ContactCommandsTest, RequestsNeedARunningFacefetch) {
    auto result = Run("today fetch \"[FileAs] = \"\"Ada\"\"\"");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(Run("today wave").ok);
}

} // namespace
