/*
 * Keeps two bit sets, one for keys held and one for toggles, behind one lock. Press and Release
 * write them, IsDown and IsToggled read them; codes of 256 and up change nothing and read as off.
 */
#include "platform/user/KeyState.h"

#include <array>

namespace ce {

namespace {

struct SidedKey {
    UINT generic;
    UINT left;
    UINT right;
};

// Shift, Ctrl and Alt, and the left and right keys of each.
constexpr std::array<SidedKey, 3> kSidedKeys = {SidedKey{0x10, 0xA0, 0xA1}, SidedKey{0x11, 0xA2, 0xA3},
                                                SidedKey{0x12, 0xA4, 0xA5}};

} // namespace

KeyState::KeyWas KeyState::Press(UINT virtualKey) {
    if (virtualKey >= kKeys)
        return KeyWas::Up;
    std::lock_guard guard(m_lock);
    // A repeat leaves before the flip, so holding a key turns its toggle once.
    if (m_down.test(virtualKey))
        return KeyWas::Down;
    m_down.set(virtualKey);
    m_toggled.flip(virtualKey);
    // A sided key turns its generic toggle too: 0xA0 also flips 0x10. The generic down bit stays
    // untouched, since IsDown derives it from both sides.
    for (const SidedKey& k : kSidedKeys)
        if (k.left == virtualKey || k.right == virtualKey)
            m_toggled.flip(k.generic);
    return KeyWas::Up;
}

void KeyState::Release(UINT virtualKey) {
    if (virtualKey >= kKeys)
        return;
    std::lock_guard guard(m_lock);
    m_down.reset(virtualKey);
}

bool KeyState::IsDown(UINT virtualKey) const {
    if (virtualKey >= kKeys)
        return false;
    std::lock_guard guard(m_lock);
    if (m_down.test(virtualKey))
        return true;
    for (const SidedKey& k : kSidedKeys)
        if (k.generic == virtualKey)
            return m_down.test(k.left) || m_down.test(k.right);
    return false;
}

bool KeyState::IsToggled(UINT virtualKey) const {
    if (virtualKey >= kKeys)
        return false;
    std::lock_guard guard(m_lock);
    return m_toggled.test(virtualKey);
}

} // namespace ce
