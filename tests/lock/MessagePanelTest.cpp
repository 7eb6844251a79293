// The new-SMS panel: its title for one and for more messages, its 15-second period that every change
// starts again, LSM_HIDEMSGPANEL, and its button, which unlocks and opens the SMS inbox.

#include "tests/lock/PanelFixture.h"

#include "device/stock/MessagingProgram.h"
#include "lock/LockMessages.h"
#include "lock/MessagePanel.h"
#include "shared/LockContract.h"

#include "platform/gdi/Gdi.h"

namespace lockveil::testing {
namespace {

using namespace panels;

// Checks the panel by pixels against the plain colours of the panel skin, with the title compared
// as a whole rendered picture.
class MessagePanelTest : public PanelFixture {
protected:
    // Looks one pixel in from the corner, because the panel picture carries the key colour in its
    // own top-left pixel.
    bool PanelShown() { return Pixel(kMessagePanelBox.left + 1, kMessagePanelBox.top + 1) == kMessagePanel; }
    ce::Surface Title(const std::u16string& text) {
        return ExpectedText(text, kMessageTitleBox, kMessagePanel, -kMessageTitleFont, ce::FW_SEMIBOLD,
                            ce::DT_CENTER | ce::DT_VCENTER | ce::DT_NOPREFIX);
    }
};

// The second message arrives while the panel is still up, so the title has to be repainted in
// place.
TEST_F(MessagePanelTest, TheTitleCountsTheNewMessages) {
    StartLocked();
    Console("sms 1");
    Idle();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Region(kMessageTitleBox), Title(u"You have 1 new SMS"));
    EXPECT_EQ(Pixel(Centre(kMessageButtonBox).x, Centre(kMessageButtonBox).y), kMessageButton);
    Console("sms 2");
    Idle();
    EXPECT_EQ(Region(kMessageTitleBox), Title(u"You have 2 new SMSs"));
}

TEST(MessageTitle, AnSIsAddedForMoreThanOne) {
    // Zero goes with one here: the plural s starts at two.
    EXPECT_EQ(MessageTitle(0), u"You have 0 new SMS");
    EXPECT_EQ(MessageTitle(1), u"You have 1 new SMS");
    EXPECT_EQ(MessageTitle(2), u"You have 2 new SMSs");
    EXPECT_EQ(MessageTitle(12), u"You have 12 new SMSs");
}

TEST_F(MessagePanelTest, ThePanelShowsForFifteenSecondsAndASecondMessageStartsThePeriodAgain) {
    StartLocked();
    Console("sms 1");
    Step(10000);
    EXPECT_TRUE(PanelShown());
    Console("sms 2");
    Step(10000);
    EXPECT_TRUE(PanelShown()) << "20 s after the first message, 10 s after the second";
    // 10 s and 4.9 s after the second message make 14.9 s, still inside the period; the next 100
    // ms complete the 15 s.
    Step(4900);
    EXPECT_TRUE(PanelShown());
    Step(100);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Pixel(skin::kHour1.left + 1, skin::kHour1.top + 1), skin::Digit(1)) << "the clock is back";
}

// The count is already 3 when the lock screen starts, so going to 0 is a change, and a change
// shows the panel whichever way the count moves.
TEST_F(MessagePanelTest, ACountThatDropsToZeroShowsThePanelToo) {
    Console("sms 3");
    StartLocked();
    Console("sms 0");
    Idle();
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Region(kMessageTitleBox), Title(u"You have 0 new SMS"));
}

TEST_F(MessagePanelTest, HideMessagePanelPutsItAway) {
    StartLocked();
    Console("sms 1");
    Idle();
    ASSERT_TRUE(PanelShown());
    Send(travona::LSM_HIDEMSGPANEL);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(LockShown());
}

TEST_F(MessagePanelTest, TheButtonUnlocksAndOpensTheInboxWithTheExactParameters) {
    StartLocked();
    Console("sms 1");
    Idle();
    const ce::POINT button = Centre(kMessageButtonBox);
    // Press and release are sent apart, so that the pressed picture can be seen between them; the
    // unlock is checked only after the release.
    Console("down " + std::to_string(button.x) + " " + std::to_string(button.y));
    Idle();
    EXPECT_EQ(Pixel(button.x, button.y), kMessagePressed);
    EXPECT_NE(Log().find("VerifyDrawBtnNewMsgPressed"), std::string::npos);
    Console("up " + std::to_string(button.x) + " " + std::to_string(button.y));
    Idle();
    EXPECT_FALSE(LockShown());
    // The whole recorded string is compared, its leading space and inner quotes included.
    EXPECT_EQ(RegString(ce::HKEY_CURRENT_USER, travona::stock::kMessagingRecordKey,
                        travona::stock::kMessagingCommandLineValue),
              u" -service \"SMS\" -open \"inbox\"");
    // A count of 1 shows that one tap started the program once, not once for the press and again
    // for the release.
    EXPECT_EQ(RegDword(ce::HKEY_CURRENT_USER, travona::stock::kMessagingRecordKey,
                       travona::stock::kMessagingStartsValue),
              1u);
    // The panel went with the unlock: the next lock shows the clock.
    Send(travona::LSM_SHOW);
    Step();
    EXPECT_FALSE(PanelShown());
}

TEST_F(MessagePanelTest, WhileThePanelShowsTheKnobDoesNotMove) {
    StartLocked();
    Console("sms 1");
    Idle();
    // This drag of 181 pixels is the one that unlocks when no panel is up, so the screen staying
    // locked is due to the panel.
    Drag(skin::kTravel + 1);
    EXPECT_TRUE(LockShown());
    EXPECT_TRUE(PanelShown());
}

} // namespace
} // namespace lockveil::testing
