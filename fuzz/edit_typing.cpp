// What a user types into an edit box (by the keyboard, or a script's `text`) is outside input. Whatever
// the characters, with selections and limits between them, the edit must end without fault: its
// text never longer than its limit once the limit is set, never holding half of a character, its
// selection inside the text; and a number read back from it only when the text is one.

#include "fuzz/ScratchRoot.h"
#include "platform/kernel/Device.h"
#include "platform/user/StandardControls.h"
#include "platform/user/User.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kEdit = 100;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One device and one dialog for every input: booting costs far more than the typing.
class Scene {
public:
    Scene()
        : m_root("edit-typing"),
          m_device(std::make_unique<ce::Device>(ce::Device::Options{m_root.path(), ce::ClockMode::Manual, std::nullopt})),
          m_scope(*m_device) {
        m_parent = ce::CreateWindowEx(0, ce::WC_STATIC, u"", ce::WS_POPUP, 0, 0, 240, 100, ce::HWND{}, ce::HMENU{},
                                      ce::HINSTANCE{}, nullptr);
        m_edit = ce::CreateWindowEx(0, ce::WC_EDIT, u"", ce::WS_CHILD | ce::ES_AUTOHSCROLL, 0, 0, 200, 20, m_parent,
                                    ce::HMENU{kEdit}, ce::HINSTANCE{}, nullptr);
        Require(static_cast<bool>(m_edit));
    }

    void Type(const std::uint8_t* data, std::size_t size) {
        ce::SetWindowText(m_edit, u"");
        const int limit = size > 0 ? data[0] % 40 + 1 : 1;
        ce::SendMessage(m_edit, ce::EM_LIMITTEXT, static_cast<ce::WPARAM>(limit), 0);
        // Pairs of bytes: a UTF-16 unit typed, or (from 0xFFF0 up) a selection or a caret key.
        for (std::size_t i = 1; i + 1 < size; i += 2) {
            const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            const int length = ce::GetWindowTextLength(m_edit);
            if (unit >= 0xFFF0) {
                const int from = (unit & 0x3) * length / 3;
                const int to = unit & 0x4 ? -1 : from + (unit & 0x8 ? 1 : 0);
                ce::SendMessage(m_edit, ce::EM_SETSEL, static_cast<ce::WPARAM>(from), to);
                ce::SendMessage(m_edit, ce::WM_KEYDOWN, unit & 0x1 ? ce::VK_LEFT : ce::VK_RIGHT, 0);
                continue;
            }
            ce::SendMessage(m_edit, ce::WM_CHAR, unit, 1);
            Check(limit);
        }
        ce::BOOL translated = ce::FALSE;
        const ce::UINT value = ce::GetDlgItemInt(m_parent, kEdit, &translated, ce::TRUE);
        // A number is read back only from text that is one: blanks, a sign, digits, blanks.
        std::u16string text = Text();
        const std::size_t first = text.find_first_not_of(u' ');
        const std::size_t last = text.find_last_not_of(u' ');
        text = first == std::u16string::npos ? u"" : text.substr(first, last - first + 1);
        bool number = !text.empty();
        for (std::size_t i = 0; i < text.size(); ++i)
            number = number && ((text[i] >= u'0' && text[i] <= u'9') || (i == 0 && text[i] == u'-' && text.size() > 1));
        if (translated)
            Require(number);
        if (number && text.size() < 10) {
            Require(translated);
            long long expected = 0;
            for (char16_t c : text)
                expected = c == u'-' ? expected : expected * 10 + (c - u'0');
            Require(static_cast<std::int32_t>(value) == (text[0] == u'-' ? -expected : expected));
        }
    }

private:
    std::u16string Text() const {
        std::u16string text(static_cast<std::size_t>(ce::GetWindowTextLength(m_edit)) + 1, u'\0');
        text.resize(static_cast<std::size_t>(ce::GetWindowText(m_edit, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    void Check(int limit) const {
        const std::u16string text = Text();
        Require(static_cast<int>(text.size()) <= limit);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (IsHigh(text[i]))
                Require(i + 1 < text.size() && IsLow(text[i + 1]));
            if (IsLow(text[i]))
                Require(i > 0 && IsHigh(text[i - 1]));
        }
        ce::DWORD start = 0;
        ce::DWORD end = 0;
        ce::SendMessage(m_edit, ce::EM_GETSEL, reinterpret_cast<ce::WPARAM>(&start), reinterpret_cast<ce::LPARAM>(&end));
        Require(start <= end && end <= text.size());
    }

    fuzzing::ScratchRoot m_root;
    std::unique_ptr<ce::Device> m_device;
    ce::Device::HostScope m_scope;
    ce::HWND m_parent;
    ce::HWND m_edit;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scene scene;
    scene.Type(data, size);
    return 0;
}
