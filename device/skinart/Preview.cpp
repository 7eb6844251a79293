/*
 * Composes a picture of the lock screen from pack pictures, layout boxes and sample texts. Screen
 * owns the canvas and copies pictures onto it, clipped and optionally colour-keyed, while
 * PreviewLockScreen decides what goes where and draws the texts. Later drawing covers earlier, so
 * the background comes first, then the status items, then the part that depends on the mode and
 * last the slider. Screen::Picture skips an id missing from the map, but ids 1 and 25 are fetched
 * with at() and must exist, as must each layout key that is looked up.
 */
#include "device/skinart/Preview.h"

#include <string>

namespace travona::skinart {

namespace {

// Keeps references to the layout and the pictures, so both must outlive it; the canvas starts
// black.
class Screen {
public:
    Screen(const SkinLayout& layout, const std::map<int, RgbaImage>& pictures)
        : m_layout(layout), m_pictures(pictures), m_image(layout.width(), layout.height(), Color::Hex(0)) {}

    // extraHeight lets a picture reach below its box; the picture's own height still limits it.
    void Picture(int id, const std::string& key, bool keyed = false, int extraHeight = 0) {
        const auto it = m_pictures.find(id);
        if (it == m_pictures.end())
            return;
        const Box& box = m_layout[key];
        Blit(it->second, box.x, box.y, box.drawn_width(), box.drawn_height() + extraHeight, keyed);
    }

    // Never scales: the smaller of box and picture sets the area copied. With keyed, pixels whose
    // colour equals the top-left one are left out; the picture's alpha is ignored either way.
    void Blit(const RgbaImage& picture, int x, int y, int w, int h, bool keyed) {
        for (int py = 0; py < std::min(h, picture.height); ++py)
            for (int px = 0; px < std::min(w, picture.width); ++px) {
                const std::uint8_t* p = picture.at(px, py);
                const std::uint8_t* k = picture.at(0, 0);
                if (keyed && p[0] == k[0] && p[1] == k[1] && p[2] == k[2])
                    continue;
                m_image.Blend(x + px, y + py, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}, 1);
            }
    }

    // The lock screen's mask blend: its picture colours were laid on white.
    void Blended(const RgbaImage& icon, int x, int y) {
        for (int py = 0; py < icon.height; ++py)
            for (int px = 0; px < icon.width; ++px) {
                const std::uint8_t* p = icon.at(px, py);
                m_image.Blend(x + px, y + py, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1},
                              p[3] / 255.0f);
            }
    }

    Canvas& canvas() { return m_image; }
    const SkinLayout& layout() const { return m_layout; }

private:
    const SkinLayout& m_layout;
    const std::map<int, RgbaImage>& m_pictures;
    Canvas m_image;
};

} // namespace

RgbaImage PreviewLockScreen(const SkinLayout& layout, const std::map<int, RgbaImage>& pictures,
                            const RgbaImage& weatherIcon, Faces& faces, PreviewMode mode) {
    Screen screen(layout, pictures);
    Canvas& c = screen.canvas();
    const int offset = layout.landscape() ? 300 : 0;
    const float s = static_cast<float>(layout.scale());
    // Of the square screens, 320x320 and 640x640 count as large, 240x240 and 480x480 do not.
    const bool large = layout.width() == layout.height() && layout.width() % 320 == 0;
    const auto box = [&](const char* key) { return layout[key]; };
    // Hands Draw a y that lies 0.93 of the text size below the box's top, so 9.3 pixels for a
    // 10-pixel text. Centring sets the text's advance against the drawn width of the box.
    const auto text = [&](const char* key, const std::string& t, float px, bool bold, bool centre,
                          Color colour = Color::Hex(0xFFFFFF)) {
        const Box b = box(key);
        TextPainter& face = bold ? faces.bold : faces.label;
        const TextBox ink = face.Measure(t, px);
        const float x = centre ? b.x + (b.drawn_width() - ink.advance) / 2 : static_cast<float>(b.x);
        face.Draw(c, t, px, x, b.y + px * 0.93f, Solid(colour));
    };

    screen.Picture(9 + offset, "BACKGRND");
    screen.Picture(8 + offset, "FIRSTLINE");
    screen.Picture(8 + offset, "SECONDLINE");
    screen.Picture(0, "BATTERYLIFEPERCENT", false, static_cast<int>(3 * s));
    const Box battery = box("BATTERYLIFEPERCENT");
    const RgbaImage& bar = pictures.at(1);
    // Runs from right to left. Each bar moves by its width plus s but is drawn s narrower, which
    // leaves a gap of 2 pixels at scale 1 and 4 at scale 2.
    for (int k = 1; k <= 4; ++k)
        screen.Blit(bar, battery.right() - k * (bar.width + static_cast<int>(s)),
                    battery.y + static_cast<int>(2 * s), bar.width - static_cast<int>(s),
                    battery.drawn_height() - static_cast<int>(4 * s), false);
    text("BATTERYLIFEPERCENTTEXT", "78%", (large ? 13 : 10) * s, false, false);
    screen.Picture(2, "PHONESIFNALICON");
    for (int k = 1; k <= 3; ++k)
        screen.Picture(2 + k, "PHONESIGNALSTRENGTH" + std::to_string(k));

    if (mode == PreviewMode::Locked) {
        const char* keys[] = {"NUMBERHOUR1", "NUMBERHOUR2", "DAU2CHAM", "NUMBERMINUTE1", "NUMBERMINUTE2"};
        const int ids[] = {10, 19, 20, 14, 12};
        // The two arrays pair up by index: id 20, for instance, goes into the DAU2CHAM box.
        for (int i = 0; i < 5; ++i)
            screen.Picture(ids[i], keys[i]);
        const Box m2 = box("NUMBERMINUTE2");
        faces.label.Draw(c, "PM", (large ? 20 : 15) * s, m2.right() + 5 * s,
                         m2.y + (large ? 20 : 15) * s * 0.93f, Solid(Color::Hex(0xA5DF5A)));
        text("DAY", "Saturday March 7", (large ? 20 : 15) * s, false, true);
        screen.Picture(21, "NEWEMAILICON");
        screen.Picture(22, "NEWMESSAGEICON");
        screen.Picture(23, "MISSCALLICON");
        text("NEWEMAILTEXT", "3", (large ? 13 : 10) * s, true, false);
        text("NEWMESSAGETEXT", "12", (large ? 13 : 10) * s, true, false);
        text("MISSCALLTEXT", "0", (large ? 13 : 10) * s, true, false);
        text("APPOINTMENTTEXT", "Dentist, Dr. Meyer", (large ? 13 : 10) * s, true, false);
        text("APPOINTMENTTIME", "3/9/2009 - 2:05 PM", (large ? 13 : 10) * s, false, false);
        text("DOTLINE", std::string(71, '.'), (large ? 13 : 10) * s, false, false);
        const Box icon = box("WEATHERICON");
        screen.Blended(weatherIcon, icon.x, icon.y);
        text("WEATHERTEXT", "-3/7", (large ? 13 : 10) * s, true, true);
    } else if (mode == PreviewMode::IncomingCall) {
        screen.Picture(26, "CALLNOW");
        screen.Picture(27, "ANSWER", true);
        screen.Picture(30, "IGNORGE", true);
        text("INCOMMINGNUMBER", "Anna Lindqvist", (large ? 13 : 16) * s, true, true);
    } else {
        screen.Picture(31, "MSGBKGR", true);
        screen.Picture(32, "MSGBTN", true);
        text("MSGTITLE", "You have 2 new SMSs", (large ? 14 : 12) * s, true, true);
    }
    // During a call the slider appears only on upright or large screens: 240x320 and 320x320 get
    // it, 320x240 and 240x240 do not.
    if (mode != PreviewMode::IncomingCall || layout.width() < layout.height() || large) {
        const Box strip = box("SLIDEBAR");
        const RgbaImage& knob = pictures.at(25);
        screen.Blit(knob, strip.x, strip.y, knob.width, knob.height, true);
        const float left = strip.x + knob.width + 5 * s, right = strip.right() - 5 * s;
        const float px = 18 * s / 1.164f;
        // Centres the text in the space right of the knob; taking off ink.top centres the visible
        // height of the letters in the strip.
        const TextBox ink = faces.bold.Measure("slide to unlock", px);
        faces.bold.Draw(c, "slide to unlock", px, (left + right - ink.advance) / 2,
                        strip.y + (strip.h - (ink.bottom - ink.top)) / 2.0f - ink.top,
                        Solid(Color::Hex(0xFFFFFF, 0.5f)));
    }
    RgbaImage image = c.ToImage();
    image.has_alpha = false;
    return image;
}

} // namespace travona::skinart
