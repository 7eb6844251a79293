/*
 * Turns console words into changes of the phone's state and reads that state back for `status`.
 * Battery, charger and power transitions go to the power manager, while signal and the counts are
 * DWORD values in the device registry, where the console keeps no copy of its own. Each handler
 * checks its words before it changes anything and answers a wrong one with a sentence. The
 * commands and the status source share the same key and value names, so a name changed in one
 * place must change in the other.
 */
#include "device/console/ConditionCommands.h"

#include "platform/kernel/CodePage.h"
#include "platform/registry/RegistryApi.h"
#include "platform/services/power/PowerManager.h"
#include "shared/PhoneState.h"
#include "device/stock/MessagingInbox.h"
#include "platform/kernel/Kernel.h"

namespace travona {

namespace {

// Creates the key when it is missing, so a command also works on a registry that has never held
// the value.
void SetStateDword(ce::HKEY root, const char16_t* key, const char16_t* name, ce::DWORD value) {
    ce::HKEY opened;
    ce::DWORD disposition = 0;
    if (ce::RegCreateKeyEx(root, key, 0, nullptr, 0, 0, nullptr, &opened, &disposition) != ce::ERROR_SUCCESS)
        return;
    ce::RegSetValueEx(opened, name, 0, ce::REG_DWORD, reinterpret_cast<const ce::BYTE*>(&value), sizeof value);
    ce::RegCloseKey(opened);
}

// An absent key or value reads as 0, because `value` starts at 0 and is filled only by a
// successful query. A count that was never set is therefore the same as none unread.
ce::DWORD StateDword(ce::HKEY root, const char16_t* key, const char16_t* name) {
    ce::HKEY opened;
    if (ce::RegOpenKeyEx(root, key, 0, 0, &opened) != ce::ERROR_SUCCESS)
        return 0;
    ce::DWORD value = 0;
    ce::DWORD size = sizeof value;
    ce::RegQueryValueEx(opened, name, nullptr, nullptr, reinterpret_cast<ce::BYTE*>(&value), &size);
    ce::RegCloseKey(opened);
    return value;
}

// Builds the handler that the plain counts share. The lambda copies the pointers, not the text
// behind them, so `name`, `key` and `value` must outlive the console; literals and constants do.
Console::Handler CountCommand(const char* name, ce::HKEY root, const char16_t* key, const char16_t* value) {
    return [=](Console&, const Console::Args& a) {
        const auto n = a.size() == 2 ? ParseCount(a[1]) : std::nullopt;
        if (!n)
            return Fail(std::string(name) + " takes a count from 0 to 2147483647.");
        SetStateDword(root, key, value, *n);
        return Ok();
    };
}

// A message with a sender and a text arrives: it goes into the messaging inbox and the unread count
// goes up by one, as the phone's messaging does for a new SMS.
ConsoleResult SmsFromCommand(Console& console, const Console::Args& a) {
    // Four words are the least: `sms`, `from`, the number and one word of text. Further words are
    // joined with single spaces, so unquoted See you at 8 arrives whole, but only quotes keep a
    // run of several blanks.
    if (a.size() < 4 || a[2].empty())
        return Fail("sms from takes the sender's number and the message's text, such as sms from +15550100 \"See you at 8\".");
    std::string text;
    for (std::size_t i = 3; i < a.size(); ++i)
        text += (i > 3 ? " " : "") + a[i];
    const std::u16string sender = ce::Utf8ToWide(a[2]);
    const std::u16string body = ce::Utf8ToWide(text);
    // Refuses tabs, line breaks and other characters below U+0020 in either part, before the inbox
    // or the count is touched.
    for (char16_t c : sender + body)
        if (c < u' ')
            return Fail("A message's sender and text cannot hold control characters.");
    ce::SYSTEMTIME now;
    ce::GetLocalTime(&now);
    // The message is stored before the count is raised, so a failed write leaves the count as it
    // was.
    if (!stock::AddInboxMessage(stock::InboxMessage{sender, body, now}))
        return Fail("The messaging inbox cannot be written.");
    using namespace phone_state;
    const ce::DWORD unread = StateDword(ce::HKEY_CURRENT_USER, kUnreadSmsKey, kCountValue);
    // The count stops at 0x7FFFFFFF, the largest that `sms N` accepts; below that, 4 becomes 5.
    SetStateDword(ce::HKEY_CURRENT_USER, kUnreadSmsKey, kCountValue, unread < 0x7FFFFFFF ? unread + 1 : unread);
    return Ok();
}

} // namespace

void RegisterConditionCommands(Console& console) {
    using namespace phone_state;
    console.Register({"battery", "battery PCT\nThe battery percentage, 0 to 100, announced as the power manager does.",
                      [](Console& c, const Console::Args& a) {
        auto pct = a.size() == 2 ? ParseNumber(a[1]) : std::nullopt;
        if (!pct || *pct < 0 || *pct > 100)
            return Fail("battery takes a percentage from 0 to 100.");
        c.device().service<ce::PowerManager>().SetBattery(static_cast<int>(*pct));
        return Ok();
    }});
    console.Register({"power", "power FLAGS STATE-NAME | power ac on|off\nA power transition: its flag word and the new state's "
                               "name, such as power 0x00200000 suspend; or the charger plugged in (on) or not (off).",
                      [](Console& c, const Console::Args& a) {
        // `ac` is tested before the flag word is parsed, so a malformed `power ac` gets the
        // charger's own error sentence.
        if (a.size() >= 2 && a[1] == "ac") {
            if (a.size() != 3 || (a[2] != "on" && a[2] != "off"))
                return Fail("power ac takes on (the charger is plugged in) or off.");
            c.device().service<ce::PowerManager>().SetAcLine(a[2] == "on");
            return Ok();
        }
        // The flags are parsed as a 64-bit number so that the full unsigned 32-bit range fits:
        // 0x80000000 is 2147483648 here, not a negative value, and passes the check.
        auto flags = a.size() == 3 ? ParseNumber(a[1]) : std::nullopt;
        if (!flags || *flags < 0 || *flags > 0xFFFFFFFFLL)
            return Fail("power takes the transition's flags and the new state's name, such as power 0x00200000 suspend.");
        c.device().service<ce::PowerManager>().Transition(static_cast<ce::DWORD>(*flags), ce::Utf8ToWide(a[2]));
        return Ok();
    }});
    console.Register({"signal", "signal RAW\nThe raw signal strength, 0 to 100.", [](Console&, const Console::Args& a) {
        auto raw = a.size() == 2 ? ParseNumber(a[1]) : std::nullopt;
        if (!raw || *raw < 0 || *raw > 100)
            return Fail("signal takes the raw strength from 0 to 100.");
        SetStateDword(ce::HKEY_LOCAL_MACHINE, kPhoneKey, kSignalStrengthRaw, static_cast<ce::DWORD>(*raw));
        return Ok();
    }});
    // The wrapper looks only for `from` as the second word and hands everything else to the
    // captured count handler, so a bare `sms` gets that handler's error about the range.
    console.Register({"sms", "sms N | sms from NUMBER TEXT\nThe unread SMS count, as the phone shell publishes it; or a "
                             "message from NUMBER into the messaging inbox, which raises the count by one.",
                      [count = CountCommand("sms", ce::HKEY_CURRENT_USER, kUnreadSmsKey, kCountValue)](
                          Console& c, const Console::Args& a) {
                          if (a.size() >= 2 && a[1] == "from")
                              return SmsFromCommand(c, a);
                          return count(c, a);
                      }});
    console.Register({"email", "email N\nThe unread e-mail count.",
                      CountCommand("email", ce::HKEY_CURRENT_USER, kUnreadEmailKey, kCountValue)});
    console.Register({"missed", "missed N\nThe missed-call count.",
                      CountCommand("missed", ce::HKEY_CURRENT_USER, kPhoneKey, kMissedCallCount)});
    // The values are read anew at each `status`, so a count changed by `sms from` or by a program
    // on the device shows as well. The order of these lines is the order in the answer.
    console.AddStatusSource([](ce::Device& device) {
        std::vector<std::pair<std::string, std::string>> status;
        status.emplace_back("battery", std::to_string(device.service<ce::PowerManager>().battery_percent()));
        status.emplace_back("signal", std::to_string(StateDword(ce::HKEY_LOCAL_MACHINE, kPhoneKey, kSignalStrengthRaw)));
        status.emplace_back("sms", std::to_string(StateDword(ce::HKEY_CURRENT_USER, kUnreadSmsKey, kCountValue)));
        status.emplace_back("email", std::to_string(StateDword(ce::HKEY_CURRENT_USER, kUnreadEmailKey, kCountValue)));
        status.emplace_back("missed", std::to_string(StateDword(ce::HKEY_CURRENT_USER, kPhoneKey, kMissedCallCount)));
        return status;
    });
}

// Reports the line state that `power ac` sets.
void RegisterChargerStatus(Console& console) {
    console.AddStatusSource([](ce::Device& device) {
        return std::vector<std::pair<std::string, std::string>>{
            {"ac", device.service<ce::PowerManager>().ac_line() ? "on" : "off"}};
    });
}

} // namespace travona
