/*
 * Runs three console commands that reach the phone's programs from outside. Two of them add an
 * item to the Outlook store: each checks its arguments first, then opens a StoreSession, creates
 * an item, asks it for its typed interface, fills it and saves it. The third starts Facefetch or
 * hands it a request, with the parameter passed through the registry and the request itself as a
 * posted window message. Failures come back as a Fail result with a sentence for the user, and
 * nothing is kept between commands.
 */
#include "device/console/ContactCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Kernel.h"
#include "platform/registry/ShellRegistry.h"
#include "platform/services/pim/Poom.h"
#include "shared/ContactContract.h"
#include "shared/TodayItem.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace travona {

namespace {

constexpr const char* kContactUsage = "contact add takes a FileAs text and, optionally, a host picture file.";
constexpr const char* kAppointmentUsage =
    "appointment takes a local time such as 2009-03-07T10:00:00 and a subject.";
constexpr const char* kTodayUsage = "today takes facefetch, fetch RESTRICTION or store DEVICE-PATH.";

// The store as a program reaches it, for one command on the console's thread.
class StoreSession {
  public:
    // m_app stays set only when both the creation and the logon succeed, so a non-null m_app means
    // a logged-on store. A failure is not reported here; it shows later as a null item from
    // Create.
    StoreSession() {
        m_entered = ce::SUCCEEDED(ce::CoInitializeEx(nullptr, ce::COINIT_MULTITHREADED));
        if (ce::SUCCEEDED(ce::CoCreateInstance(ce::CLSID_Application, nullptr, ce::CLSCTX_INPROC_SERVER,
                                               ce::IID_IPOutlookApp2, &m_app)) &&
            ce::FAILED(m_app->Logon(ce::HWND{})))
            m_app.reset();
    }
    // The order matters: log off while the interface is still held, release it, and only then
    // leave COM, since an interface must not be released after CoUninitialize. m_entered keeps
    // CoUninitialize paired with a successful CoInitializeEx, as COM requires.
    ~StoreSession() {
        if (m_app)
            m_app->Logoff();
        m_app.reset();
        if (m_entered)
            ce::CoUninitialize();
    }
    // A copy would log off and leave COM a second time.
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;

    // A new item of the kind, or null when the store is out of reach.
    std::shared_ptr<ce::IDispatch> Create(int itemKind) {
        std::shared_ptr<ce::IDispatch> item;
        if (m_app)
            m_app->CreateItem(itemKind, &item);
        return item;
    }

  private:
    bool m_entered = false;
    std::shared_ptr<ce::IPOutlookApp2> m_app;
};

// An empty file gives an empty vector, which differs from nullopt: nullopt means the file could
// not be opened or a read failed.
std::optional<std::vector<ce::BYTE>> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<ce::BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Writes through the item's own picture stream. The contact still has to be saved afterwards by
// the caller.
bool WritePicture(const std::shared_ptr<ce::IDispatch>& created, const std::vector<ce::BYTE>& picture) {
    std::shared_ptr<ce::IItem> item;
    std::shared_ptr<ce::IStream> stream;
    if (ce::FAILED(ce::QueryInterface(created, &item)) ||
        ce::FAILED(item->OpenProperty(ce::PIMPR_PICTURE, ce::GENERIC_READ | ce::GENERIC_WRITE, &stream)))
        return false;
    ce::ULONG written = 0;
    // The steps run in order and stop at the first failure. The size is set before the bytes go
    // in, and a write that succeeds but takes fewer bytes than given counts as a failure.
    return ce::SUCCEEDED(stream->SetSize(ce::ULARGE_INTEGER{picture.size()})) &&
           ce::SUCCEEDED(stream->Write(picture.data(), static_cast<ce::ULONG>(picture.size()), &written)) &&
           written == picture.size() && ce::SUCCEEDED(stream->Commit(ce::STGC_DEFAULT));
}

// Puts single spaces between the words from index `from` on: {"today", "fetch", "a", "b"} from 2
// gives "a b". A `from` past the end gives an empty string.
std::string JoinFrom(const Console::Args& args, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < args.size(); ++i)
        text += (i > from ? " " : "") + args[i];
    return text;
}

// Ok means that the request was queued, not that Facefetch has carried it out, because PostMessage
// returns without waiting. The window is looked up first, so the registry stays untouched when
// Facefetch is not running.
ConsoleResult PostRequest(ce::WPARAM request, const std::string& param) {
    ce::HWND facefetch = ce::FindWindow(kFacefetchWindowName, kFacefetchWindowName);
    if (!facefetch)
        return Fail("Facefetch is not running; start it with \"today facefetch\".");
    // The parameter must be in the registry before the message is posted, or Facefetch could
    // handle the request with the previous value.
    const std::u16string text = ce::Utf8ToWide(param);
    if (ce::FAILED(
            ce::RegistrySetString(ce::HKEY_CURRENT_USER, kContactParamKey, kContactParamValue, text.c_str())))
        return Fail("Cannot write ContactParam.");
    if (!ce::PostMessage(facefetch, kContactPictureMessage, request, 0))
        return Fail("Cannot post the request to Facefetch.");
    return Ok();
}

} // namespace

ConsoleResult ContactCommand(Console&, const Console::Args& args) {
    if ((args.size() != 3 && args.size() != 4) || args[1] != "add")
        return Fail(kContactUsage);
    std::optional<std::vector<ce::BYTE>> picture;
    if (args.size() == 4) {
        // The file is read before the store is opened, so a bad path ends the command without a
        // logon.
        picture = ReadHostFile(args[3]);
        if (!picture)
            return Fail("Cannot read the picture file \"" + args[3] + "\".");
    }
    // Declared before the item pointers so that it is destroyed after them: the interfaces are
    // released while COM is still entered.
    StoreSession store;
    std::shared_ptr<ce::IDispatch> created = store.Create(ce::olContactItem);
    std::shared_ptr<ce::IContact> contact;
    if (!created || ce::FAILED(ce::QueryInterface(created, &contact)))
        return Fail("The contact store cannot be opened.");
    const std::u16string fileAs = ce::Utf8ToWide(args[2]);
    contact->put_FileAs(fileAs.c_str());
    // The picture goes in before Save, so a failed picture returns without saving the contact.
    if (picture && !WritePicture(created, *picture))
        return Fail("The picture cannot be stored.");
    if (ce::FAILED(contact->Save()))
        return Fail("The contact cannot be saved.");
    return Ok();
}

ConsoleResult AppointmentCommand(Console&, const Console::Args& args) {
    if (args.size() < 3)
        return Fail(kAppointmentUsage);
    std::optional<ce::SYSTEMTIME> start = ParseIsoTime(args[1]);
    ce::DATE date = 0;
    // Two checks share one refusal: text that does not parse, and a parsed time that has no
    // variant date.
    if (!start || !ce::SystemTimeToVariantTime(&*start, &date))
        return Fail(kAppointmentUsage);
    StoreSession store;
    std::shared_ptr<ce::IDispatch> created = store.Create(ce::olAppointmentItem);
    std::shared_ptr<ce::IAppointment> appointment;
    if (!created || ce::FAILED(ce::QueryInterface(created, &appointment)))
        return Fail("The calendar cannot be opened.");
    const std::u16string subject = ce::Utf8ToWide(JoinFrom(args, 2));
    appointment->put_Subject(subject.c_str());
    if (ce::FAILED(appointment->put_Start(date)) || ce::FAILED(appointment->Save()))
        return Fail("The appointment cannot be saved.");
    return Ok();
}

ConsoleResult TodayCommand(Console& console, const Console::Args& args) {
    if (args.size() == 2 && args[1] == "facefetch") {
        ce::HWND todayItem = FindTodayItem();
        if (!todayItem)
            return Fail("The Today item stand-in is not running.");
        ce::DWORD error = 0;
        // The handle travels as decimal text on the command line, so a handle value of 4096 is
        // passed as "4096".
        if (!console.phone().Start(kFacefetchExePath, ce::Utf8ToWide(std::to_string(todayItem.value)),
                                   &error))
            return Fail("Cannot start Facefetch.");
        return Ok();
    }
    // A restriction may span several arguments, which are joined again with single spaces. A path
    // for `store` has to arrive as exactly one argument; anything else falls through to the usage
    // text.
    if (args.size() >= 3 && args[1] == "fetch")
        return PostRequest(kContactRequestFetch, JoinFrom(args, 2));
    if (args.size() == 3 && args[1] == "store")
        return PostRequest(kContactRequestStore, args[2]);
    return Fail(kTodayUsage);
}

void RegisterContactCommands(Console& console) {
    console.Register({"contact", "contact add FILEAS [HOST-PICTURE-FILE]\nAdds a contact, with a picture read from a "
                                 "host file (scripts only).",
                      ContactCommand});
    console.Register({"appointment", "appointment YYYY-MM-DDTHH:MM:SS SUBJECT\nAdds an appointment to the calendar.",
                      AppointmentCommand});
    console.Register({"today", "today facefetch | today fetch RESTRICTION | today store DEVICE-PATH\nThe Today item "
                               "stand-in starts Facefetch, asks it for a contact's picture, or to store one.",
                      TodayCommand});
}

} // namespace travona
