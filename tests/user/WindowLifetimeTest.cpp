// Destroying a window takes the windows it owns with it, first: each gets its WM_DESTROY while its
// owner still stands, then the window itself and its children.

#include "platform/user/User.h"
#include "tests/common/DeviceFixture.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using travona::testing::DeviceFixture;

class WindowLifetimeTest : public DeviceFixture {
protected:
    bool BootShell() const override { return false; }

    // Classes belong to a process: the test's scope registers this one.
    void RegisterFamilyClass() {
        ce::WNDCLASS wc;
        wc.lpszClassName = u"Family";
        wc.lpfnWndProc = [this](ce::HWND h, ce::UINT m, ce::WPARAM w, ce::LPARAM l) -> ce::LRESULT {
            if (m == ce::WM_DESTROY) {
                m_destroyed.push_back(NameOf(h));
                if (m_endsOwner == NameOf(h))
                    ce::DestroyWindow(ce::GetWindow(h, ce::GW_OWNER));
            }
            return ce::DefWindowProc(h, m, w, l);
        };
        ce::RegisterClass(&wc);
    }

    // A dialog with a child; a bar owned by the dialog, a menu owned by the bar, and a drop-down
    // owned by the child, made in that order.
    void MakeFamily() {
        Make("dialog", 0, ce::HWND{});
        Make("child", ce::WS_CHILD, m_windows["dialog"]);
        Make("bar", ce::WS_POPUP, m_windows["dialog"]);
        Make("menu", ce::WS_POPUP, m_windows["bar"]);
        Make("dropdown", ce::WS_POPUP, m_windows["child"]);
    }

    void Make(const std::string& name, ce::DWORD style, ce::HWND parent) {
        m_windows[name] = ce::CreateWindowEx(0, u"Family", u"", style, 0, 0, 10, 10, parent, ce::HMENU{},
                                             ce::HINSTANCE{}, nullptr);
        ASSERT_TRUE(m_windows[name]);
    }

    std::string NameOf(ce::HWND hwnd) const {
        for (const auto& [name, h] : m_windows)
            if (h == hwnd)
                return name;
        return "?";
    }

    std::vector<std::string> Living() const {
        std::vector<std::string> living;
        for (const auto& [name, h] : m_windows)
            if (ce::IsWindow(h))
                living.push_back(name);
        return living;
    }

    std::map<std::string, ce::HWND> m_windows;
    std::vector<std::string> m_destroyed;
    std::string m_endsOwner; // the window whose WM_DESTROY destroys its owner in turn
};

TEST_F(WindowLifetimeTest, OwnedWindowsGoFirstThenTheWindowAndItsChildren) {
    struct Case {
        const char* destroyed;
        const char* endsOwner;
        std::vector<std::string> order;
        std::vector<std::string> living; // by name
    };
    const std::array cases = {
        Case{"dialog", "", {"dropdown", "menu", "bar", "dialog", "child"}, {}},
        Case{"bar", "", {"menu", "bar"}, {"child", "dialog", "dropdown"}},
        Case{"child", "", {"dropdown", "child"}, {"bar", "dialog", "menu"}},
        // An owned window that ends its owner on its way out: each window still ends once.
        Case{"dialog", "bar", {"dropdown", "menu", "bar", "dialog", "child"}, {}},
    };
    ce::Device::HostScope scope(device());
    RegisterFamilyClass();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.destroyed) + " " + c.endsOwner);
        MakeFamily();
        m_destroyed.clear();
        m_endsOwner = c.endsOwner;
        EXPECT_TRUE(ce::DestroyWindow(m_windows[c.destroyed]));
        EXPECT_EQ(m_destroyed, c.order);
        EXPECT_EQ(Living(), c.living);
        for (const auto& name : c.living)
            ce::DestroyWindow(m_windows[name]);
        EXPECT_FALSE(ce::DestroyWindow(m_windows[c.destroyed])) << "a window ends once";
    }
}

} // namespace

namespace {

TEST_F(WindowLifetimeTest, CancelModeLetsGoOfTheStylusByDefault) {
    ce::Device::HostScope scope(device());
    RegisterFamilyClass();
    Make("holder", 0, ce::HWND{});
    Make("other", 0, ce::HWND{});
    ce::SetCapture(m_windows["other"]);
    ce::SendMessage(m_windows["holder"], ce::WM_CANCELMODE, 0, 0);
    EXPECT_EQ(ce::GetCapture(), m_windows["other"]) << "only the window holding the stylus lets go";
    ce::SetCapture(m_windows["holder"]);
    ce::SendMessage(m_windows["holder"], ce::WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(ce::GetCapture());
}

} // namespace
