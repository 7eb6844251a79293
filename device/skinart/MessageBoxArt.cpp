/*
 * Draws the parts of a message box, and its icons, at scale 1 and again at scale 2. The painters
 * multiply unit sizes by the scale, draw on a canvas of their own and share nothing but the font
 * faces. Box and Icons call them for both scales and number the results in pairs. Both numberings
 * start at 0, so the two maps would collide if they were merged.
 */
#include "device/skinart/MessageBoxArt.h"

namespace travona::skinart {

namespace {

constexpr Color kTitleTop = Color::Hex(0xF4F6FA);
constexpr Color kTitleBottom = Color::Hex(0xD3D9E4);
constexpr Color kAccent = Color::Hex(0x2FB8B0);
constexpr Color kButtonTop = Color::Hex(0xFFFFFF);
constexpr Color kButtonBottom = Color::Hex(0xDCE1EA);
constexpr Color kPressedTop = Color::Hex(0x9FE3DE);
constexpr Color kPressedBottom = Color::Hex(0x5CC4BD);
constexpr Color kEdge = Color::Hex(0x9AA3B2);
constexpr Color kWhite = Color::Hex(0xFFFFFF);
constexpr Color kTick = Color::Hex(0x1E8E88);
constexpr Color kQuestion = Color::Hex(0x3A6FC4);
constexpr Color kInformation = Color::Hex(0x2B8FD6);
constexpr Color kWarning = Color::Hex(0xF0A424);
constexpr Color kError = Color::Hex(0xD93A3A);

// The box is 236 units wide; the title bar is stretched over it, the buttons over 77 units.
constexpr int kTitleWidth = 236;
constexpr int kTitleHeight = 24;
constexpr int kButtonWidth = 77;
constexpr int kButtonHeight = 20;
constexpr int kCheckSize = 16;
constexpr int kIconSize = 20;

// Picture numbers: the low-resolution picture of each pair; its high-resolution one is the next.
constexpr int kTitleBarPicture = 0;
constexpr int kButtonPicture = 2;
constexpr int kPressedPicture = 4;
constexpr int kCheckBoxPicture = 6;
constexpr int kQuestionPicture = 0;
constexpr int kInformationPicture = 2;
constexpr int kWarningPicture = 4;
constexpr int kErrorPicture = 6;

// Only the flag changes, not the pixels. That suits canvases that begin as solid white, as those
// of the title bar, the buttons and the check boxes do.
RgbaImage Opaque(const Canvas& canvas) {
    RgbaImage image = canvas.ToImage();
    image.has_alpha = false;
    return image;
}

} // namespace

MessageBoxArt::MessageBoxArt(Faces& faces) : m_faces(faces) {}

RgbaImage MessageBoxArt::TitleBar(int scale) const {
    const float s = static_cast<float>(scale), w = kTitleWidth * s, h = kTitleHeight * s;
    Canvas c(kTitleWidth * scale, kTitleHeight * scale, kWhite);
    c.Fill(RoundRect(0, 0, w, h, 0), VerticalGradient(0, kTitleTop, h, kTitleBottom));
    // The accent line takes the bottom two units of the bar and is painted over the gradient.
    c.Fill(RoundRect(0, h - 2 * s, w, h, 0), Solid(kAccent));
    return Opaque(c);
}

RgbaImage MessageBoxArt::Button(int scale, bool pressed) const {
    const float s = static_cast<float>(scale), w = kButtonWidth * s, h = kButtonHeight * s;
    // White shows outside the rounded corners, since the picture is stored without alpha. At scale
    // 2 the canvas is 154 by 40.
    Canvas c(kButtonWidth * scale, kButtonHeight * scale, kWhite);
    const Shape face = RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 4 * s);
    c.Fill(face, pressed ? VerticalGradient(0, kPressedTop, h, kPressedBottom)
                         : VerticalGradient(0, kButtonTop, h, kButtonBottom));
    // The outline goes on after the face so that the fill does not cover it.
    c.Fill(Ring(face, s), Solid(pressed ? kTick : kEdge));
    return Opaque(c);
}

RgbaImage MessageBoxArt::CheckBox(int scale) const {
    const float s = static_cast<float>(scale), size = kCheckSize * s;
    // Both states share one strip, unchecked on the left and checked on the right. At scale 1 it
    // is 32 by 16 and the checked box starts at x = 16.
    Canvas c(2 * kCheckSize * scale, kCheckSize * scale, kWhite);
    for (int half = 0; half < 2; ++half) {
        const float x = static_cast<float>(half) * size;
        const Shape box = RoundRect(x + 1.5f * s, 1.5f * s, x + size - 1.5f * s, size - 1.5f * s, 2 * s);
        c.Fill(box, Solid(kWhite));
        c.Fill(Ring(box, s), Solid(kEdge));
        if (half == 1) {
            // The tick's two strokes share their lower point. In the right half at scale 1 it runs
            // from (20.5, 8.5) through (23, 11) to (27.5, 5).
            c.Fill(Capsule({x + 4.5f * s, 8.5f * s}, {x + 7 * s, 11 * s}, 1.1f * s), Solid(kTick));
            c.Fill(Capsule({x + 7 * s, 11 * s}, {x + 11.5f * s, 5 * s}, 1.1f * s), Solid(kTick));
        }
    }
    return Opaque(c);
}

RgbaImage MessageBoxArt::IconPicture(int scale, Icon icon) const {
    const float s = static_cast<float>(scale), size = kIconSize * s, r = size / 2;
    // This canvas starts transparent and is returned without Opaque, so the area around the circle
    // or triangle stays clear.
    Canvas c(kIconSize * scale, kIconSize * scale);
    // The question icon keeps this default; the other cases replace it or return before it is
    // drawn.
    const char* mark = "?";
    switch (icon) {
    case Icon::Question:
        c.Fill(Circle(r, r, r - 0.5f * s), Solid(kQuestion));
        break;
    case Icon::Information:
        c.Fill(Circle(r, r, r - 0.5f * s), Solid(kInformation));
        mark = "i";
        break;
    case Icon::Warning:
        c.Fill(Polygon({{r, 0.8f * s}, {size - 0.5f * s, size - 1.5f * s}, {0.5f * s, size - 1.5f * s}}),
               Solid(kWarning));
        mark = "!";
        break;
    case Icon::Error:
        c.Fill(Circle(r, r, r - 0.5f * s), Solid(kError));
        // The cross is made of two strokes between 6 and 14 units in both directions. It replaces
        // the letter, which is why this case returns early.
        c.Fill(Capsule({6 * s, 6 * s}, {size - 6 * s, size - 6 * s}, 1.4f * s), Solid(kWhite));
        c.Fill(Capsule({size - 6 * s, 6 * s}, {6 * s, size - 6 * s}, 1.4f * s), Solid(kWhite));
        return c.ToImage();
    }
    // The triangle is widest near its base, so its mark is centred between 3 and 20 units, at 11.5
    // where the circles use 10.
    const float top = icon == Icon::Warning ? 3 * s : 0;
    m_faces.bold.DrawCentred(c, mark, 14 * s, 0, top, size, size, Solid(kWhite));
    return c.ToImage();
}

std::map<int, RgbaImage> MessageBoxArt::Box() const {
    std::map<int, RgbaImage> pictures;
    for (int scale = 1; scale <= 2; ++scale) {
        // Scale 1 adds 0 and scale 2 adds 1, so the pressed button becomes pictures 4 and 5.
        const int high = scale - 1;
        pictures[kTitleBarPicture + high] = TitleBar(scale);
        pictures[kButtonPicture + high] = Button(scale, false);
        pictures[kPressedPicture + high] = Button(scale, true);
        pictures[kCheckBoxPicture + high] = CheckBox(scale);
    }
    return pictures;
}

// Uses the same pairing as Box: the error icon is picture 6 at scale 1 and picture 7 at scale 2.
std::map<int, RgbaImage> MessageBoxArt::Icons() const {
    std::map<int, RgbaImage> pictures;
    for (int scale = 1; scale <= 2; ++scale) {
        const int high = scale - 1;
        pictures[kQuestionPicture + high] = IconPicture(scale, Icon::Question);
        pictures[kInformationPicture + high] = IconPicture(scale, Icon::Information);
        pictures[kWarningPicture + high] = IconPicture(scale, Icon::Warning);
        pictures[kErrorPicture + high] = IconPicture(scale, Icon::Error);
    }
    return pictures;
}

} // namespace travona::skinart
