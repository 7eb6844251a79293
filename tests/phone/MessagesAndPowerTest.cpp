// A text message with its sender and text reaches the messaging inbox and the unread count; the
// charger reaches the power manager's announcements and `status`.

#include "tests/common/DeviceFixture.h"

#include "device/stock/MessagingInbox.h"
#include "device/stock/MessagingProgram.h"
#include "platform/kernel/MsgQueue.h"
#include "platform/services/power/PowerManager.h"
#include "shared/PhoneState.h"

namespace {

using travona::stock::InboxMessage;

class SmsFromTest : public travona::testing::DeviceFixture {
protected:
    std::vector<InboxMessage> Inbox() {
        // InboxMessages takes no device, so the scope has to be open before the call for it to
        // read this fixture's phone.
        ce::Device::HostScope scope(device());
        return travona::stock::InboxMessages();
    }
    std::optional<ce::DWORD> Unread() {
        return RegDword(ce::HKEY_CURRENT_USER, travona::phone_state::kUnreadSmsKey, travona::phone_state::kCountValue);
    }
};

TEST_F(SmsFromTest, AMessageGoesIntoTheInboxAndRaisesTheCount) {
    // Starting from 2 tells adding from setting: each message raises the count by one, to 4, while
    // the inbox holds only the two messages that came with a text.
    Console("sms 2");
    Console("sms from +15550100 See you at 8");
    // The sender needs its quotes because it contains a space; unquoted, as in the line before,
    // the sender is one word and the rest of the line is the text.
    Console("sms from \"Ann Lee\" \"Running late, 10 min\"");
    const auto inbox = Inbox();
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_EQ(inbox[0].from, u"+15550100");
    EXPECT_EQ(inbox[0].text, u"See you at 8");
    EXPECT_EQ(inbox[0].received.wHour, 10);
    EXPECT_EQ(inbox[0].received.wDay, 7);
    EXPECT_EQ(inbox[1].from, u"Ann Lee");
    EXPECT_EQ(inbox[1].text, u"Running late, 10 min");
    EXPECT_EQ(Unread(), 4u);
    // Setting the count leaves the messages alone.
    Console("sms 0");
    EXPECT_EQ(Inbox().size(), 2u);
}

TEST_F(SmsFromTest, AWrongMessageIsRefusedAndChangesNothing) {
    Console("sms 1");
    // The arguments are handed over already split, so an empty sender, a tab and a line break
    // reach the command as they are. The cases lack sender and text, lack the text, have an empty
    // sender, and carry a control character in the text or in the sender.
    for (const travona::Console::Args& args : std::vector<travona::Console::Args>{
             {"sms", "from"}, {"sms", "from", "+15550100"}, {"sms", "from", "", "Hello"},
             {"sms", "from", "+15550100", "tab\there"}, {"sms", "from", "line\nbreak", "Hello"}}) {
        travona::Console console(phone());
        const travona::ConsoleResult result = console.Execute(args);
        EXPECT_FALSE(result.ok) << args.size();
        EXPECT_FALSE(result.text.empty());
    }
    EXPECT_TRUE(Inbox().empty());
    EXPECT_EQ(Unread(), 1u);
}

TEST_F(SmsFromTest, TheOpenInboxShowsAMessageAsItArrives) {
    Start(travona::stock::kMessagingExe, u" -service \"SMS\" -open \"inbox\"");
    // The program must have finished drawing before the first shot, or its own start-up painting
    // could pass for the arrival of the message.
    Idle();
    const ce::Surface empty = Shot();
    Console("sms from +15550100 See you at 8");
    Idle();
    EXPECT_NE(Shot(), empty);
}

class ChargerTest : public travona::testing::DeviceFixture {
protected:
    // The line status and battery flag of the next power information a program hears.
    std::pair<ce::BYTE, ce::BYTE> Announced(const std::string& command) {
        ce::Device::HostScope scope(device());
        ce::MSGQUEUEOPTIONS options;
        options.dwFlags = ce::MSGQUEUE_NOPRECOMMIT;
        options.dwMaxMessages = 10;
        options.cbMaxMessage = 4096;
        const ce::HANDLE queue = ce::CreateMsgQueue(nullptr, &options);
        // The notification is requested before the command runs, so that the announcement the
        // command causes finds the queue waiting.
        const ce::HANDLE notification = ce::RequestPowerNotifications(queue, ce::PBT_POWERINFOCHANGE);
        Console(command);
        ce::BYTE message[64] = {};
        ce::DWORD read = 0;
        ce::DWORD flags = 0;
        // With a time-out of zero the read does not wait: the announcement must be in the queue by
        // the time Console returns.
        EXPECT_TRUE(ce::ReadMsgQueue(queue, message, sizeof message, &read, 0, &flags));
        // The request ends before its queue is closed, so nothing is announced to a closed queue.
        ce::StopPowerNotifications(notification);
        ce::CloseMsgQueue(queue);
        // Five four-byte fields stand between the header and the line status, hence 20; the
        // battery flag is the byte after it.
        constexpr std::size_t kLineStatus = ce::kPowerBroadcastHeader + 20;
        return {message[kLineStatus], message[kLineStatus + 1]};
    }
    std::string Status(const std::string& name) {
        const std::string status = Console("status");
        // The newline in front keeps a name from matching inside another line. For "\nac off\n"
        // found at 0 the value starts at 0 + 2 + 2 = 4 and the next newline is at 7, which leaves
        // three characters, "off". A name on the very first line would not be found.
        const auto at = status.find("\n" + name + " ");
        return at == std::string::npos ? std::string() : status.substr(at + name.size() + 2, status.find('\n', at + 1) - at - name.size() - 2);
    }
};

TEST_F(ChargerTest, TheChargerIsAnnouncedAsThePowerStatusHasItAndStatusShowsIt) {
    // The battery must be below full for the charger to charge it. At 100 the line stays online
    // but the charging flag falls to 0.
    Console("battery 50");
    EXPECT_EQ(Status("ac"), "off");
    EXPECT_EQ(Announced("power ac on"), std::make_pair(ce::AC_LINE_ONLINE, ce::BATTERY_FLAG_CHARGING));
    EXPECT_EQ(Status("ac"), "on");
    EXPECT_EQ(Announced("battery 100"), std::make_pair(ce::AC_LINE_ONLINE, ce::BYTE{0})) << "full: no longer charging";
    EXPECT_EQ(Announced("power ac off"), std::make_pair(ce::AC_LINE_OFFLINE, ce::BYTE{0}));
    EXPECT_EQ(Status("ac"), "off");
    // `ac` comes after every name that was there before it.
    const std::string status = Console("status");
    // The search starts at the last character before the final newline, so it finds the newline
    // that opens the last line. This holds while no sound has been played; a sound adds its own
    // line after `ac`.
    EXPECT_EQ(status.substr(status.rfind("\n", status.size() - 2) + 1), "ac off\n");
    EXPECT_LT(status.find("phone-volume "), status.find("ac "));
}

TEST_F(ChargerTest, PowerAcTakesOnOrOff) {
    for (const travona::Console::Args& args : std::vector<travona::Console::Args>{
             {"power", "ac"}, {"power", "ac", "yes"}, {"power", "ac", "on", "now"}}) {
        travona::Console console(phone());
        EXPECT_FALSE(console.Execute(args).ok) << args.size();
    }
    // "power ac on now" starts like a valid command, so this also checks that a refused command
    // has not switched the charger on first.
    EXPECT_EQ(Status("ac"), "off");
}

} // namespace
