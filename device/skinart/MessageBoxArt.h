#pragma once
// The default skin's message-box pictures, both scales in one pack each, the high-resolution picture
// of a pair one number above its low one: the title bar, the button and its pressed form and the
// check box's two states (the box pack), and the question, information, warning and error icons (the
// icon pack). Only the icons carry alpha; the box draws the rest opaque.

#include "device/skinart/ArtKit.h"

#include <map>

namespace travona::skinart {

class MessageBoxArt {
public:
    explicit MessageBoxArt(Faces& faces);

    std::map<int, RgbaImage> Box() const;
    std::map<int, RgbaImage> Icons() const;

private:
    enum class Icon { Question, Information, Warning, Error };
    RgbaImage TitleBar(int scale) const;
    RgbaImage Button(int scale, bool pressed) const;
    RgbaImage CheckBox(int scale) const;
    RgbaImage IconPicture(int scale, Icon icon) const;

    Faces& m_faces;
};

} // namespace travona::skinart
