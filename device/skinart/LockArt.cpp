/*
 * Paints the lock screen's wallpaper once, then draws the smaller pictures to match the places
 * they will cover. The constructor renders the wallpaper into m_background, and the painters cut
 * their backgrounds from it through Under or Crop. Simple pictures are painted straight onto such
 * a cut; the knob, the message panel and the buttons keep the drawing on a separate transparent
 * layer and pass both to Keyed. Pictures runs the painters, draws each panel before the buttons
 * that sit on it, and files the results by image id.
 */
#include "device/skinart/LockArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace travona::skinart {

namespace {

// The wallpaper: a night-blue sky deepening to violet, lit from below by a teal glow.
constexpr Color kSkyTop = Color::Hex(0x070B1C);
constexpr Color kSkyMiddle = Color::Hex(0x15234A);
constexpr Color kSkyBottom = Color::Hex(0x2A1C4E);
constexpr Color kGlow = Color::Hex(0x2FB8B0, 0.34f);
constexpr Color kStatusBar = Color::Hex(0x000000);
constexpr Color kWhite = Color::Hex(0xFFFFFF);
constexpr Color kIcon = Color::Hex(0xE9EEF8);
constexpr Color kIconInk = Color::Hex(0x32425F);
constexpr Color kBatteryTop = Color::Hex(0x9BF08A);
constexpr Color kBatteryBottom = Color::Hex(0x36B84A);
constexpr Color kMissed = Color::Hex(0xFF5D5D);
constexpr Color kPanelTop = Color::Hex(0x25314E, 0.96f);
constexpr Color kPanelBottom = Color::Hex(0x141B2F, 0.96f);
// Used behind the digits and the colon; the knob and the call panel pass weaker shadows of their
// own.
constexpr Color kShadow = Color::Hex(0x000000, 0.55f);

// These sizes are unscaled and get multiplied by m_s where they are used; kBatteryLevels is a
// plain count.
constexpr int kStatusBarHeight = 20;
constexpr int kBatteryBarWidth = 5;
constexpr int kBatteryLevels = 5;
constexpr int kKnobWidth = 54;
constexpr int kKnobInset = 3;
// Digits fill this share of their box's height with ink; DejaVu's figures are 0.729 em high.
constexpr float kDigitInk = 0.78f;
constexpr float kFigureHeight = 0.729f;

// The sky's colour depends on the row alone, measured in scaled pixels, so a screen and its rotation
// show the same colours at the same height.
constexpr float kSkyDepth = 320;

// The two ramps meet at 55% of the depth. At scale 1, row 88 is halfway from top to middle colour,
// row 176 is the middle colour, and rows from 320 down hold the bottom colour.
Color SkyAt(float y, float scale) {
    const float t = std::clamp(y / (kSkyDepth * scale), 0.0f, 1.0f);
    return t < 0.55f ? Mix(kSkyTop, kSkyMiddle, t / 0.55f) : Mix(kSkyMiddle, kSkyBottom, (t - 0.55f) / 0.45f);
}

Shape Whole(const Canvas& c) {
    return RoundRect(0, 0, static_cast<float>(c.width()), static_cast<float>(c.height()), 0);
}

} // namespace

// DrawBackground reads m_layout and m_s, so m_background must stay declared after them in the
// class: members are initialised in declaration order. The layout and the faces are held by
// reference and must outlive this object.
LockArt::LockArt(const SkinLayout& layout, Faces& faces)
    : m_layout(layout), m_faces(faces), m_s(static_cast<float>(layout.scale())),
      m_background(DrawBackground()) {}

Canvas LockArt::DrawBackground() const {
    const float w = static_cast<float>(m_layout.width()), h = static_cast<float>(m_layout.height()), s = m_s;
    Canvas bg(m_layout.width(), m_layout.height());
    bg.Fill(Whole(bg), [s](float, float y) { return SkyAt(y, s); });

    // The glow rises from below the slider but stops short of the second rule: everything above it
    // (digits, rules) is drawn against a background that depends on the row alone.
    const Box& rule = m_layout["SECONDLINE"];
    // The glow's alpha is zero down to cut and full 40 scaled pixels lower. Halfway down the fade
    // it is 0.34 * 0.5 = 0.17, before the circle's own coverage is applied.
    const float cut = static_cast<float>(rule.bottom()) + 4 * s, fade = 40 * s;
    // The centre lies below the screen, at 1.12 times its height, so only the upper part of the
    // circle shows. The very large softness turns its edge into a wide falloff.
    bg.Fill(
        Circle(w / 2, h * 1.12f, w * 0.62f),
        [=](float, float y) { return kGlow.WithAlpha(kGlow.a * std::clamp((y - cut) / fade, 0.0f, 1.0f)); },
        w * 0.9f);

    // Painted after the sky and the glow so that the bar ends up plain black. BatteryBar and
    // SignalBar fill with the same colour and would show as patches on anything else.
    bg.Fill(RoundRect(0, 0, w, kStatusBarHeight * s, 0), Solid(kStatusBar));
    bg.Fill(RoundRect(0, kStatusBarHeight * s - 1, w, kStatusBarHeight * s, 0),
            Solid(kWhite.WithAlpha(0.08f)));
    // Faint slots for the five signal bars belong to the wallpaper, so a bar that is not shown
    // still leaves its outline. SignalBar draws the bright version for the same boxes.
    for (int k = 1; k <= 5; ++k) {
        const Box& bar = m_layout["PHONESIGNALSTRENGTH" + std::to_string(k)];
        bg.Fill(RoundRect(static_cast<float>(bar.x), static_cast<float>(bar.y),
                          static_cast<float>(bar.x + bar.drawn_width()),
                          static_cast<float>(bar.y + bar.drawn_height()), 0.8f * s),
                Solid(kWhite.WithAlpha(0.2f)));
    }

    // The slider's strip: a pill of dark glass whose inside depends on the row alone, so the knob's
    // edges blend the same wherever it is dragged.
    const Box& strip = m_layout["SLIDEBAR"];
    const float l = static_cast<float>(strip.x), t = static_cast<float>(strip.y);
    const float r = static_cast<float>(strip.right() + 1), b = static_cast<float>(strip.bottom() + 1);
    // A radius of half the height makes both ends semicircles.
    const Shape pill = RoundRect(l, t, r, b, (b - t) / 2);
    bg.Fill(pill, VerticalGradient(t, Color::Hex(0x000000, 0.55f), b, Color::Hex(0x000000, 0.35f)));
    // The rim is inset by half a pixel on every side and its radius shrinks by the same amount,
    // which keeps it concentric with the pill.
    bg.Fill(Ring(RoundRect(l + 0.5f, t + 0.5f, r - 0.5f, b - 0.5f, (b - t) / 2 - 0.5f), s),
            VerticalGradient(t, kWhite.WithAlpha(0.10f), b, kWhite.WithAlpha(0.26f)));
    return bg;
}

// Cuts out the wallpaper at the box's screen position and in its drawn size; extraHeight lengthens
// the cut downwards only. The wallpaper is opaque, so pictures painted on the cut need no
// transparency to blend in.
Canvas LockArt::Under(const Box& box, int extraHeight) const {
    return m_background.Crop(box.x, box.y, box.drawn_width(), box.drawn_height() + extraHeight);
}

RgbaImage LockArt::Separator() const {
    const Box& first = m_layout["FIRSTLINE"];
    const Box& second = m_layout["SECONDLINE"];
    // One picture serves both rules, so it sits on the mean of the two rows it covers.
    Canvas line = Under(first);
    line.Draw(Under(second), 0, 0, 0.5f);
    const float w = static_cast<float>(line.width());
    // The line fades out at both ends. The square root keeps it bright for longer than a bare sine
    // would: at a sixth of the width the sine is 0.5, its root about 0.71, and the alpha about
    // 0.35 against 0.5 in the middle.
    line.Fill(Whole(line), [w](float x, float) {
        const float t = std::sin(std::numbers::pi_v<float> * std::clamp(x / w, 0.0f, 1.0f));
        return Color::Hex(0xA9BEE6, 0.5f * std::sqrt(t));
    });
    return line.ToImage();
}

RgbaImage LockArt::Battery() const {
    const Box& box = m_layout["BATTERYLIFEPERCENT"];
    const float s = m_s;
    // The three extra scaled rows stay bare wallpaper. The frame is measured from the box below,
    // not from this taller canvas.
    Canvas c = Under(box, static_cast<int>(3 * s));
    // The bars fill from the right edge; the frame hugs the five of them with a gap of one scaled
    // pixel and carries the terminal on the left.
    const float right = static_cast<float>(box.drawn_width());
    const float body = static_cast<float>(box.drawn_height());
    // Each bar takes five scaled pixels plus one for the gap. In a box 40 wide at scale 1, the
    // bars start at 40 - 5 * 6 = 10, the frame at 8 and the terminal at 5.
    const float barsLeft = right - kBatteryLevels * (kBatteryBarWidth * s + s);
    const float frameLeft = barsLeft - 2 * s;
    c.Fill(Ring(RoundRect(frameLeft + s / 2, s / 2, right - s / 2, body - s / 2, 1.6f * s), s), Solid(kIcon));
    // The terminal runs half a pixel into the frame so that no seam shows between them.
    c.Fill(RoundRect(frameLeft - 3 * s, body * 0.3f, frameLeft + 0.5f, body * 0.7f, 0.8f * s), Solid(kIcon));
    return c.ToImage();
}

RgbaImage LockArt::BatteryBar() const {
    const Box& box = m_layout["BATTERYLIFEPERCENT"];
    const float s = m_s;
    // Four scaled pixels shorter than the box, so that the bar fits inside the frame drawn by
    // Battery.
    const int height = box.drawn_height() - static_cast<int>(4 * s);
    Canvas c(static_cast<int>(kBatteryBarWidth * s), height, kStatusBar);
    // The fill stops one scaled pixel short of the canvas, leaving a black column on the right as
    // a gap to the neighbouring bar. At scale 1, four of the five columns are coloured.
    c.Fill(RoundRect(0, 0, kBatteryBarWidth * s - s, static_cast<float>(height), 0.7f * s),
           VerticalGradient(0, kBatteryTop, static_cast<float>(height), kBatteryBottom));
    return c.ToImage();
}

RgbaImage LockArt::SignalIcon() const {
    Canvas c = Under(m_layout["PHONESIFNALICON"]);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height()), s = m_s;
    const float stroke = 0.75f * s, cx = w / 2;
    const Point a{1.5f * s, 1.5f * s}, b{w - 1.5f * s, 1.5f * s}, tip{cx, h * 0.5f};
    // The strokes are united before filling. Filled one by one, their soft edges would be blended
    // twice where they overlap and the joints would look heavier.
    Shape antenna = Unite(Capsule(a, b, stroke), Capsule(a, tip, stroke));
    antenna = Unite(antenna, Capsule(b, tip, stroke));
    // The mast starts at 0.3 of the height, above the tip at 0.5, so it passes through the funnel
    // instead of only touching its point.
    antenna = Unite(antenna, Capsule({cx, h * 0.3f}, {cx, h - 1.2f * s}, stroke));
    c.Fill(antenna, Solid(kIcon));
    return c.ToImage();
}

RgbaImage LockArt::SignalBar(const Box& box) const {
    Canvas c = Under(box);
    // The cut already contains the faint slot from the wallpaper. Blacking it out first keeps the
    // slot from showing around the rounded corners of the bright bar.
    c.Fill(Whole(c), Solid(kStatusBar));
    c.Fill(RoundRect(0, 0, static_cast<float>(c.width()), static_cast<float>(c.height()), 0.8f * m_s),
           VerticalGradient(0, kWhite, static_cast<float>(c.height()), Color::Hex(0xC6DAFF)));
    return c.ToImage();
}

// Expects 0 to 9, because the value is added to the character '0'. The picture can serve other
// digit positions on the same rows, since the wallpaper there does not change along a row.
RgbaImage LockArt::Digit(int digit) const {
    Canvas c = Under(m_layout["NUMBERHOUR1"]);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // Converts the wanted ink height into a font size. A box 100 pixels high wants 78 pixels of
    // ink, which takes a font size of 78 / 0.729, about 107.
    const float pixels = h * kDigitInk / kFigureHeight;
    // The digit gets its own transparent canvas because Shadow works from a layer's coverage; the
    // wallpaper cut is opaque everywhere and would cast a solid rectangle.
    Canvas ink(c.width(), c.height());
    const std::string text(1, static_cast<char>('0' + digit));
    m_faces.digits.DrawCentred(ink, text, pixels, 0, 0, w, h,
                               VerticalGradient(h * 0.1f, kWhite, h * 0.9f, Color::Hex(0xD4DEF2)));
    // The shadow must go down before the digit, or it would darken the ink. It falls one scaled
    // pixel lower, with a blur radius of three.
    c.Shadow(ink, 0, static_cast<int>(m_s), static_cast<int>(3 * m_s), kShadow);
    c.Draw(ink, 0, 0);
    return c.ToImage();
}

RgbaImage LockArt::Colon() const {
    Canvas c = Under(m_layout["DAU2CHAM"]);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // The dots are placed by the digits' ink height, not by the box, so they keep their proportion
    // to the figures. In a box 100 high they sit at 50 - 15.6 = 34.4 and 65.6.
    const float ink = h * kDigitInk, r = 3.2f * m_s;
    Canvas dots(c.width(), c.height());
    dots.Fill(Circle(w / 2, h / 2 - ink * 0.2f, r), Solid(kWhite));
    dots.Fill(Circle(w / 2, h / 2 + ink * 0.2f, r), Solid(Color::Hex(0xD4DEF2)));
    c.Shadow(dots, 0, static_cast<int>(m_s), static_cast<int>(3 * m_s), kShadow);
    c.Draw(dots, 0, 0);
    return c.ToImage();
}

RgbaImage LockArt::MailIcon() const {
    Canvas c = Under(m_layout["NEWEMAILICON"]);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height()), s = m_s;
    const float l = 1.5f * s, t = 2 * s, r = w - 1.5f * s, b = h - 1.5f * s;
    c.Fill(RoundRect(l, t, r, b, 1.5f * s), VerticalGradient(t, kIcon, b, Color::Hex(0xC3CEE2)));
    // Both strokes of the flap meet here, 55% of the way down the envelope, and start slightly
    // inside its upper corners.
    const Point mid{w / 2, t + (b - t) * 0.55f};
    c.Fill(Unite(Capsule({l + 1.2f * s, t + 1.2f * s}, mid, 0.7f * s),
                 Capsule(mid, {r - 1.2f * s, t + 1.2f * s}, 0.7f * s)),
           Solid(kIconInk));
    return c.ToImage();
}

RgbaImage LockArt::MessageIcon() const {
    Canvas c = Under(m_layout["NEWMESSAGEICON"]);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height()), s = m_s;
    // The body ends four scaled pixels above the bottom to leave room for the tail.
    const float l = 1.5f * s, t = 1 * s, r = w - 1.5f * s, b = h - 4 * s;
    Shape bubble = RoundRect(l, t, r, b, 4 * s);
    // The tail begins one pixel inside the body, so the union has no gap. The gradient below runs
    // to h, not b, and so continues through the tail.
    bubble = Unite(bubble, Polygon({{w * 0.28f, b - 1}, {w * 0.22f, h - 0.5f * s}, {w * 0.5f, b - 1}}));
    c.Fill(bubble, VerticalGradient(t, kIcon, h, Color::Hex(0xC3CEE2)));
    // The three dots are centred on the body, (t + b) / 2, not on the whole picture, which
    // includes the tail.
    for (int i = -1; i <= 1; ++i)
        c.Fill(Circle(w / 2 + i * 3.6f * s, (t + b) / 2, 1.15f * s), Solid(kIconInk));
    return c.ToImage();
}

RgbaImage LockArt::MissedCallIcon() const {
    Canvas c = Under(m_layout["MISSCALLICON"]);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height()), s = m_s;
    c.Fill(Handset(0.5f * s, 1.5f * s, h - 2 * s), VerticalGradient(0, kIcon, h, Color::Hex(0xC3CEE2)));
    // The bent arrow of a call that went by.
    const float stroke = 0.8f * s;
    const Point p0{w * 0.58f, h * 0.14f}, p1{w * 0.76f, h * 0.42f}, p2{w - 1.2f * s, h * 0.12f};
    Shape arrow = Unite(Capsule(p0, p1, stroke), Capsule(p1, p2, stroke));
    // Two short strokes from p2, one to the left and one downwards, form a head that points to the
    // upper right.
    arrow = Unite(arrow, Capsule(p2, {p2.x - 3.2f * s, p2.y}, stroke));
    arrow = Unite(arrow, Capsule(p2, {p2.x, p2.y + 3.2f * s}, stroke));
    c.Fill(arrow, Solid(kMissed));
    return c.ToImage();
}

RgbaImage LockArt::Knob() const {
    const Box& strip = m_layout["SLIDEBAR"];
    const float s = m_s;
    const int width = static_cast<int>(kKnobWidth * s), height = strip.h;
    // Under the knob lies the inside of the strip, the same in every column; take it from the middle.
    const Canvas column = m_background.Crop((strip.x + strip.right()) / 2, strip.y, 1, height);
    Canvas under(width, height);
    // Repeating one column gives a background without the strip's rounded ends, which would be
    // right at only one position of the knob.
    for (int x = 0; x < width; ++x)
        under.Draw(column, x, 0);
    const float w = static_cast<float>(width), h = static_cast<float>(height), inset = kKnobInset * s;
    // Fully rounded ends: in a strip 40 high at scale 1 the knob is 48 by 34 with a radius of 17.
    const Shape knob = RoundRect(inset, inset, w - inset, h - inset, (h - 2 * inset) / 2);
    // layer gathers everything visible over transparency and stays apart from under until Keyed.
    // body exists only so that the shadow can be taken from the knob's outline.
    Canvas layer(width, height);
    Canvas body(width, height);
    body.Fill(knob, VerticalGradient(inset, Color::Hex(0xFFFFFF), h - inset, Color::Hex(0xC2CCDD)));
    layer.Shadow(body, 0, static_cast<int>(s), static_cast<int>(2 * s), Color::Hex(0x000000, 0.35f));
    layer.Draw(body, 0, 0);
    // The gloss covers the upper half and fades to nothing at the middle, so its lower edge leaves
    // no line.
    layer.Fill(RoundRect(inset + 2 * s, inset + 1 * s, w - inset - 2 * s, h / 2, (h - 2 * inset) / 2 - 2 * s),
               VerticalGradient(inset, kWhite.WithAlpha(0.7f), h / 2, kWhite.WithAlpha(0.0f)));
    // Two chevrons point the way.
    const float stroke = 1.3f * s, cy = h / 2, arm = h * 0.14f;
    // Both chevrons point right, and the left one is fainter. At scale 1 the knob is 54 wide and
    // their reference points lie at 23 and 30.
    for (int i = 0; i < 2; ++i) {
        const float x = w / 2 - 4 * s + i * 7 * s;
        layer.Fill(Unite(Capsule({x - arm * 0.7f, cy - arm}, {x + arm * 0.3f, cy}, stroke),
                         Capsule({x + arm * 0.3f, cy}, {x - arm * 0.7f, cy + arm}, stroke)),
                   Solid(Color::Hex(0x3B4A69, i == 0 ? 0.55f : 1.0f)));
    }
    return Keyed(under, layer);
}

// Returned as a Canvas, not an image, because Button cuts its background out of the finished
// panel. The result includes the wallpaper and is opaque.
Canvas LockArt::CallPanel() const {
    const Box& box = m_layout["CALLNOW"];
    Canvas c = Under(box);
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height()), s = m_s;
    Canvas panel(c.width(), c.height());
    // The margin of two scaled pixels leaves some room for the shadow around the panel.
    panel.Fill(RoundRect(2 * s, 2 * s, w - 2 * s, h - 2 * s, 14 * s),
               VerticalGradient(0, kPanelTop, h, kPanelBottom));
    panel.Fill(Ring(RoundRect(2.5f * s, 2.5f * s, w - 2.5f * s, h - 2.5f * s, 13.5f * s), s),
               Solid(kWhite.WithAlpha(0.14f)));
    // The gradient's ends are the circle's top and bottom: 24 - 14 = 10 and 24 + 14 = 38 scaled
    // pixels.
    panel.Fill(Circle(w / 2, 24 * s, 14 * s),
               VerticalGradient(10 * s, Color::Hex(0x4CD97B), 38 * s, Color::Hex(0x1F9E4C)));
    panel.Fill(Handset(w / 2 - 8 * s, 16 * s, 16 * s), Solid(kWhite));
    m_faces.label.DrawCentred(panel, "Incoming call", 13 * s, 0, 42 * s, w, 56 * s,
                              Solid(Color::Hex(0xAFC0E0)));
    c.Shadow(panel, 0, static_cast<int>(s), static_cast<int>(2 * s), Color::Hex(0x000000, 0.45f));
    c.Draw(panel, 0, 0);
    return c;
}

// Unlike CallPanel, this returns the panel alone on transparency, without wallpaper or shadow.
// Pictures needs it that way, once for Keyed and once to lay over the wallpaper beneath the
// button.
Canvas LockArt::MessagePanel() const {
    const Box& box = m_layout["MSGBKGR"];
    const float w = static_cast<float>(box.drawn_width()), h = static_cast<float>(box.drawn_height()),
                s = m_s;
    Canvas panel(box.drawn_width(), box.drawn_height());
    panel.Fill(RoundRect(2 * s, 2 * s, w - 2 * s, h - 2 * s, 14 * s),
               VerticalGradient(0, kPanelTop, h, kPanelBottom));
    panel.Fill(Ring(RoundRect(2.5f * s, 2.5f * s, w - 2.5f * s, h - 2.5f * s, 13.5f * s), s),
               Solid(kWhite.WithAlpha(0.14f)));
    panel.Fill(Circle(w / 2, 24 * s, 14 * s),
               VerticalGradient(10 * s, Color::Hex(0x5AA8FF), 38 * s, Color::Hex(0x2C6BD0)));
    const float l = w / 2 - 8 * s, t = 17 * s, r = w / 2 + 8 * s, b = 29 * s;
    panel.Fill(Unite(RoundRect(l, t, r, b, 4 * s),
                     Polygon({{l + 3 * s, b - 1}, {l + 2 * s, b + 4 * s}, {l + 8 * s, b - 1}})),
               Solid(kWhite));
    return panel;
}

// top and bottom are 0xRRGGBB colours. box and panelBox share screen coordinates, so their
// difference is the button's place on the panel: x = 30 on a panel at x = 10 is cut from column
// 20.
RgbaImage LockArt::Button(const Canvas& panel, const Box& panelBox, const Box& box, unsigned top,
                          unsigned bottom, const char* label, bool pressed) const {
    const Canvas under =
        panel.Crop(box.x - panelBox.x, box.y - panelBox.y, box.drawn_width(), box.drawn_height());
    const float w = static_cast<float>(under.width()), h = static_cast<float>(under.height()), s = m_s;
    Canvas layer(under.width(), under.height());
    const Color hi = Color::Hex(top), lo = Color::Hex(bottom);
    const Shape face = RoundRect(1 * s, 1 * s, w - 1 * s, h - 1 * s, 10 * s);
    if (pressed) {
        // When pressed, the gradient is turned over and both ends are darkened, and the gloss is
        // left out, so the face looks sunk in.
        layer.Fill(face, VerticalGradient(0, Mix(lo, Color::Hex(0), 0.25f), h, Mix(hi, Color::Hex(0), 0.3f)));
    } else {
        layer.Fill(face, VerticalGradient(0, hi, h, lo));
        layer.Fill(RoundRect(3 * s, 2 * s, w - 3 * s, h / 2, 8 * s),
                   VerticalGradient(2 * s, kWhite.WithAlpha(0.28f), h / 2, kWhite.WithAlpha(0.04f)));
    }
    layer.Fill(Ring(RoundRect(1.5f * s, 1.5f * s, w - 1.5f * s, h - 1.5f * s, 9.5f * s), s),
               Solid(Color::Hex(0x000000, 0.25f)));
    // Top and bottom of the text area move together, so the pressed label drops by one scaled
    // pixel and is still centred in an area of the same height.
    const float shift = pressed ? s : 0;
    m_faces.bold.DrawCentred(layer, label, 16 * s, 0, shift, w, h + shift, Solid(kWhite));
    return Keyed(under, layer);
}

// Image ids are fixed numbers: signal bars take 3 to 7 and digits 10 to 19. Ids 8, 9 and 24 get no
// entry here.
std::map<int, RgbaImage> LockArt::Pictures() const {
    std::map<int, RgbaImage> pictures;
    pictures[0] = Battery();
    pictures[1] = BatteryBar();
    pictures[2] = SignalIcon();
    for (int k = 1; k <= 5; ++k)
        pictures[2 + k] = SignalBar(m_layout["PHONESIGNALSTRENGTH" + std::to_string(k)]);
    for (int d = 0; d <= 9; ++d)
        pictures[10 + d] = Digit(d);
    pictures[20] = Colon();
    pictures[21] = MailIcon();
    pictures[22] = MessageIcon();
    pictures[23] = MissedCallIcon();
    pictures[25] = Knob();

    const Box& callBox = m_layout["CALLNOW"];
    // Drawn once and shared by picture 26 and the four button pictures, so their backgrounds match
    // the panel exactly.
    const Canvas call = CallPanel();
    pictures[26] = call.ToImage();
    pictures[26].has_alpha = false;
    constexpr unsigned kGreenTop = 0x45D873, kGreenBottom = 0x1E9A48, kRedTop = 0xF4605A,
                       kRedBottom = 0xC22A2E;
    pictures[27] = Button(call, callBox, m_layout["ANSWER"], kGreenTop, kGreenBottom, "Answer", false);
    pictures[28] = Button(call, callBox, m_layout["ANSWER"], kGreenTop, kGreenBottom, "Answer", true);
    pictures[29] = Button(call, callBox, m_layout["IGNORGE"], kRedTop, kRedBottom, "Ignore", false);
    pictures[30] = Button(call, callBox, m_layout["IGNORGE"], kRedTop, kRedBottom, "Ignore", true);

    const Box& messageBox = m_layout["MSGBKGR"];
    const Canvas messageLayer = MessagePanel();
    const Canvas messageUnder = Under(messageBox);
    pictures[31] = Keyed(messageUnder, messageLayer);
    // The button needs what is really seen beneath it, the panel over the wallpaper, so that
    // composite is built apart from the keyed picture 31.
    Canvas message = messageUnder;
    message.Draw(messageLayer, 0, 0);
    constexpr unsigned kBlueTop = 0x5AA2F0, kBlueBottom = 0x2D64C0;
    pictures[32] = Button(message, messageBox, m_layout["MSGBTN"], kBlueTop, kBlueBottom, "Open", false);
    pictures[33] = Button(message, messageBox, m_layout["MSGBTN"], kBlueTop, kBlueBottom, "Open", true);
    // Clears the flag for the whole set, keyed pictures included. MakePackPicture tests it and
    // stores a picture with the flag cleared without a mask.
    for (auto& [id, picture] : pictures)
        picture.has_alpha = false;
    return pictures;
}

} // namespace travona::skinart
