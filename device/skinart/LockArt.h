#pragma once
// The default lock screen's pictures for one screen size. Every picture that the lock screen blits
// opaquely is drawn over the piece of background it will cover there, so it sits seamlessly on the
// wallpaper; pictures drawn with a transparent colour blend their edges with what lies under them.

#include "device/skinart/ArtKit.h"
#include "device/skinart/SkinLayout.h"

#include <map>

namespace travona::skinart {

class LockArt {
public:
    LockArt(const SkinLayout& layout, Faces& faces);

    // The wallpaper with the status bar and the slider's strip, the whole screen.
    RgbaImage Background() const { return m_background.ToImage(); }
    RgbaImage Separator() const;
    // Every other picture of the lock screen by image id (battery, signal, digits, icons, knob, panels
    // and their buttons).
    std::map<int, RgbaImage> Pictures() const;

private:
    Canvas DrawBackground() const;
    Canvas Under(const Box& box, int extraHeight = 0) const;
    RgbaImage Battery() const;
    RgbaImage BatteryBar() const;
    RgbaImage SignalIcon() const;
    RgbaImage SignalBar(const Box& box) const;
    RgbaImage Digit(int digit) const;
    RgbaImage Colon() const;
    RgbaImage MailIcon() const;
    RgbaImage MessageIcon() const;
    RgbaImage MissedCallIcon() const;
    RgbaImage Knob() const;
    Canvas CallPanel() const;
    Canvas MessagePanel() const;
    RgbaImage Button(const Canvas& panel, const Box& panelBox, const Box& box, unsigned top, unsigned bottom,
                     const char* label, bool pressed) const;

    const SkinLayout& m_layout;
    Faces& m_faces;
    float m_s;
    Canvas m_background;
};

} // namespace travona::skinart
