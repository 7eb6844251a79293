// The platform's message box on the device: its buttons by type, answered by a tap, the soft keys,
// Enter or Escape; its owner disabled while it is up; its text wrapped to the box at both scales.

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MessageBoxLog.h"
#include "platform/user/User.h"
#include "platform/user/UserExtras.h"
#include "tests/common/DeviceFixture.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace travona::testing {
namespace {

// Runs a small probe program on the device that shows one message box and exits with the box's
// answer. StartBox launches it and returns once the device is idle with the box waiting. The test
// then reads what is shown from the message box log or the window itself, answers with console
// taps and keys, and collects the answer through WaitExit. The probe also leaves its owner
// window's state in atomic members, which hold their final values only after it has exited.
constexpr const char16_t* kOwnerClass = u"BoxOwner";
constexpr const char16_t* kCaption = u"Travona";
constexpr const char16_t* kShortText = u"Saved.";
constexpr const char16_t* kLongText =
    u"Do you want to remove this home application from the list? The program itself stays on the phone.";

// The probe's command line: "TYPE" for a box owned by its window, "thread TYPE" for a box with no
// owner from a second thread, "long TYPE" for the long text. Its exit code is the box's answer.
class MessageBoxTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"boxprobe", [this](ce::HINSTANCE, const std::u16string& args, int) {
            return ProbeMain(args);
        });
    }

    int ProbeMain(const std::u16string& args) {
        const std::string line = ce::WideToUtf8(args);
        const bool fromThread = line.starts_with("thread ");
        const bool longText = line.starts_with("long ");
        // The type is the number after the last space. Without a space find_last_of gives npos,
        // and npos + 1 wraps to 0, so "4" is parsed whole while "long 36" gives 36. Base 0 also
        // accepts a 0x prefix.
        const auto type = static_cast<ce::UINT>(std::stoul(line.substr(line.find_last_of(' ') + 1), nullptr, 0));
        ce::WNDCLASS wc;
        wc.lpszClassName = kOwnerClass;
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) {
            if (m == ce::WM_LBUTTONDOWN)
                ++m_ownerTaps;
            return ce::DefWindowProc(h, m, w, l);
        };
        ce::RegisterClass(&wc);
        const ce::HWND owner = ce::CreateWindowEx(0, kOwnerClass, u"Owner", ce::WS_VISIBLE, 0, 26, 240, 294,
                                                  ce::HWND{}, ce::HMENU{}, ce::HINSTANCE{}, nullptr);
        ce::SetForegroundWindow(owner);
        // Stored before the box opens, because MessageBox does not return until it is answered and
        // the test needs the handle in the meantime.
        m_owner = owner;
        const char16_t* text = longText ? kLongText : kShortText;
        if (!fromThread) {
            const int result = ce::MessageBox(owner, text, kCaption, type);
            // Read as soon as the box returns, to show that the owner is enabled and in front
            // again before the program ends.
            m_ownerEnabledAfter = ce::IsWindowEnabled(owner) != ce::FALSE;
            m_ownerInFrontAfter = ce::GetForegroundWindow() == owner;
            return result;
        }
        int result = 0;
        // The thread uses result, text and type by reference, so this function must not return
        // before the endless wait below has seen it finish.
        ce::HANDLE worker = ce::CreateThread(nullptr, 0, [&](void*) -> ce::DWORD {
            result = ce::MessageBox(ce::HWND{}, text, kCaption, type);
            return 0;
        }, nullptr, 0, nullptr);
        ce::WaitForSingleObject(worker, ce::INFINITE);
        ce::CloseHandle(worker);
        return result;
    }

    std::shared_ptr<ce::Process> StartBox(const std::string& args) {
        InstallImage(u"\\Windows\\BoxProbe.exe", "boxprobe");
        auto process = Start(u"\\Windows\\BoxProbe.exe", ce::Utf8ToWide(args));
        Idle();
        return process;
    }

    // Copies the newest box in the log; its result stays 0 until the box is answered. With an
    // empty log the test fails but goes on with a blank box, since ASSERT macros cannot be used in
    // a function that returns a value.
    ce::ShownMessageBox LastBox() {
        const auto boxes = device().service<ce::MessageBoxLog>().boxes();
        EXPECT_FALSE(boxes.empty());
        return boxes.empty() ? ce::ShownMessageBox{} : boxes.back();
    }

    ce::RECT BoxRect() {
        ce::Device::HostScope scope(device());
        ce::RECT rect{};
        // Finds the box by class and caption, which all the boxes here share, so an earlier box
        // must be gone before the next one is measured.
        ce::GetWindowRect(ce::FindWindow(ce::kMessageBoxClass, kCaption), &rect);
        return rect;
    }

    // Taps the middle of a button, counted from 0, using the screen rectangle the log holds for
    // it.
    void TapButton(std::size_t index) {
        const auto box = LastBox();
        ASSERT_LT(index, box.buttons.size());
        const ce::RECT r = box.buttons[index].screen;
        Console("tap " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
    }

    std::atomic<int> m_ownerTaps{0};
    std::atomic<ce::HWND> m_owner{ce::HWND{}};
    std::atomic<bool> m_ownerEnabledAfter{false};
    std::atomic<bool> m_ownerInFrontAfter{false};
};

struct AnswerCase {
    ce::UINT type;
    std::vector<int> buttons;
    std::string action; // a console line, or "tap N" for the Nth button
    int answer;
};

TEST_F(MessageBoxTest, EachTypeShowsItsButtonsAndAnswersTheOneChosen) {
    // Escape answers OK when that is the only button. Keys 0x70 and 0x71 choose the first and
    // second button. MB_DEFBUTTON2 makes Enter answer the second, but MB_DEFBUTTON3 on a box with
    // two buttons falls back to the first, so Enter gives IDYES. Type 0x7 shows a single OK
    // button.
    const std::vector<AnswerCase> cases = {
        {ce::MB_OK, {ce::IDOK}, "key 0x0D", ce::IDOK},
        {ce::MB_OK, {ce::IDOK}, "key 0x1B", ce::IDOK},
        {ce::MB_OK | ce::MB_ICONASTERISK, {ce::IDOK}, "key 0x70", ce::IDOK},
        {ce::MB_OKCANCEL, {ce::IDOK, ce::IDCANCEL}, "key 0x1B", ce::IDCANCEL},
        {ce::MB_OKCANCEL, {ce::IDOK, ce::IDCANCEL}, "key 0x71", ce::IDCANCEL},
        {ce::MB_OKCANCEL | ce::MB_DEFBUTTON2, {ce::IDOK, ce::IDCANCEL}, "key 0x0D", ce::IDCANCEL},
        {ce::MB_ABORTRETRYIGNORE, {ce::IDABORT, ce::IDRETRY, ce::IDIGNORE}, "tap 1", ce::IDRETRY},
        {ce::MB_YESNOCANCEL | ce::MB_ICONQUESTION, {ce::IDYES, ce::IDNO, ce::IDCANCEL}, "key 0x1B", ce::IDCANCEL},
        {ce::MB_YESNO | ce::MB_ICONQUESTION, {ce::IDYES, ce::IDNO}, "tap 0", ce::IDYES},
        {ce::MB_YESNO, {ce::IDYES, ce::IDNO}, "key 0x71", ce::IDNO},
        {ce::MB_YESNO | ce::MB_DEFBUTTON3, {ce::IDYES, ce::IDNO}, "key 0x0D", ce::IDYES},
        {ce::MB_RETRYCANCEL | ce::MB_ICONHAND, {ce::IDRETRY, ce::IDCANCEL}, "tap 1", ce::IDCANCEL},
        {0x7, {ce::IDOK}, "tap 0", ce::IDOK},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", " + c.action);
        auto process = StartBox(std::to_string(c.type));
        const auto box = LastBox();
        EXPECT_EQ(box.text, kShortText);
        EXPECT_EQ(box.caption, kCaption);
        std::vector<int> ids;
        for (const auto& button : box.buttons)
            ids.push_back(button.id);
        EXPECT_EQ(ids, c.buttons);
        // "tap 1" becomes TapButton(1), the second button; other actions go to the console as they
        // are.
        if (c.action.starts_with("tap "))
            TapButton(std::stoul(c.action.substr(4)));
        else
            Console(c.action);
        // The answer is checked twice, as the program's exit code and as the result in the log.
        ASSERT_EQ(WaitExit(*process), static_cast<ce::DWORD>(c.answer));
        EXPECT_EQ(LastBox().result, c.answer);
    }
}

// A Yes/No box has no Cancel for Escape to choose. The press then starts 2 pixels inside the No
// button and lifts 4 pixels left of its edge, which must not count as a click.
TEST_F(MessageBoxTest, EscapeLeavesABoxWithoutCancelUpAndATapOffTheButtonAnswersNothing) {
    auto process = StartBox(std::to_string(ce::MB_YESNO));
    Console("key 0x1B");
    Idle();
    const ce::RECT r = LastBox().buttons[1].screen;
    Console("down " + std::to_string(r.left + 2) + " " + std::to_string(r.top + 2));
    Console("up " + std::to_string(r.left - 4) + " " + std::to_string(r.top + 2)); // slid off the button
    Idle();
    EXPECT_EQ(LastBox().result, 0) << "the box is still up";
    // The box still takes keys after both attempts, and this one answers Yes.
    Console("key 0x70");
    EXPECT_EQ(WaitExit(*process), static_cast<ce::DWORD>(ce::IDYES));
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledAndTakesNoTapsUntilTheBoxIsAnswered) {
    auto process = StartBox(std::to_string(ce::MB_OKCANCEL));
    {
        // The scope lets the test itself make ce calls on the device; it is closed again before
        // the console input that follows.
        ce::Device::HostScope scope(device());
        EXPECT_FALSE(ce::IsWindowEnabled(m_owner.load()));
        EXPECT_EQ(ce::GetForegroundWindow(), LastBox().window);
    }
    Console("tap 120 300"); // the owner, below the box
    Idle();
    EXPECT_EQ(m_ownerTaps.load(), 0);
    Console("key 0x0D");
    ASSERT_EQ(WaitExit(*process), static_cast<ce::DWORD>(ce::IDOK));
    // The probe sets both flags after its box returns, so they are read only after WaitExit.
    EXPECT_TRUE(m_ownerEnabledAfter.load());
    EXPECT_TRUE(m_ownerInFrontAfter.load());
}

TEST_F(MessageBoxTest, ABoxFromASecondThreadWithoutAnOwnerDisablesNothing) {
    // With no owner passed, the probe's window must stay enabled even though the box takes the
    // foreground.
    auto process = StartBox("thread " + std::to_string(ce::MB_OK));
    {
        ce::Device::HostScope scope(device());
        EXPECT_TRUE(ce::IsWindowEnabled(m_owner.load()));
        EXPECT_EQ(ce::GetForegroundWindow(), LastBox().window);
    }
    Console("key 0x0D");
    ASSERT_EQ(WaitExit(*process), static_cast<ce::DWORD>(ce::IDOK));
}

TEST_F(MessageBoxTest, ALongTextWrapsInsideTheScreen) {
    auto shortBox = StartBox(std::to_string(ce::MB_OK | ce::MB_ICONQUESTION));
    const ce::RECT small = BoxRect();
    Console("key 0x0D");
    // IDOK is nonzero, so this confirms the answer and also that the short box is gone before
    // BoxRect looks for the long one.
    ASSERT_TRUE(WaitExit(*shortBox));
    auto longBox = StartBox("long " + std::to_string(ce::MB_YESNO | ce::MB_ICONQUESTION));
    const ce::RECT large = BoxRect();
    EXPECT_EQ(large.right - large.left, small.right - small.left) << "the text wraps, the box keeps its width";
    // Both boxes have the same icon, so the extra height of at least 20 pixels comes from the
    // wrapped lines.
    EXPECT_GE(large.bottom - large.top, small.bottom - small.top + 20) << "lines were added below the icon's height";
    EXPECT_GE(large.left, 0);
    EXPECT_LE(large.right, 240);
    const auto buttons = LastBox().buttons;
    ASSERT_EQ(buttons.size(), 2u);
    // The buttons must move down with the text and still fit in the box, side by side without
    // overlapping.
    EXPECT_LE(buttons[1].screen.bottom, large.bottom);
    EXPECT_LE(buttons[0].screen.right, buttons[1].screen.left);
    Console("key 0x71");
    EXPECT_EQ(WaitExit(*longBox), static_cast<ce::DWORD>(ce::IDNO));
}

// Repeats the setup on a 480 by 640 screen, twice the width of the 240-pixel one, so the sizes
// expected here are doubled.
class MessageBoxVgaTest : public MessageBoxTest {
protected:
    std::pair<int, int> Screen() const override { return {480, 640}; }
};

TEST_F(MessageBoxVgaTest, TheBoxAndItsButtonsScaleWithTheScreen) {
    auto process = StartBox(std::to_string(ce::MB_YESNO));
    const ce::RECT box = BoxRect();
    EXPECT_EQ(box.right - box.left, 448) << "twice the 224 of a 240-pixel screen";
    // Centred across the screen: 448 of 480 pixels leaves 16 on each side, from 16 to 464.
    EXPECT_EQ((box.left + box.right) / 2, 240);
    const auto buttons = LastBox().buttons;
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].screen.bottom - buttons[0].screen.top, 48);
    EXPECT_EQ(buttons[0].screen.right - buttons[0].screen.left, 128);
    // The tap uses the scaled rectangle from the log, so it also shows that the button takes input
    // where it is drawn.
    TapButton(1);
    EXPECT_EQ(WaitExit(*process), static_cast<ce::DWORD>(ce::IDNO));
}

} // namespace
} // namespace travona::testing
