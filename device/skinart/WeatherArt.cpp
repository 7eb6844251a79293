/*
 * Composes a weather icon from three independent parts looked up by code: a sun or moon, a cloud,
 * and whatever falls or drifts below. WeatherIcon picks positions and sizes for the combination
 * and calls IconPainter in back-to-front order, since later shapes cover earlier ones. The painter
 * gathers the coloured shapes in one layer and their dark outlines in another; Finish, called once
 * at the end, merges the two into the image. Positions are fractions of the icon's side, with v
 * growing downwards.
 */
#include "device/skinart/WeatherArt.h"

#include <array>
#include <cmath>
#include <numbers>

namespace travona::skinart {

namespace {

enum class Sky { None, Sun, Moon };
enum class Cloud { None, Small, Large, Full, Dark };
enum class Fall { None, Drizzle, Rain, Flurries, Snow, Sleet, Storm, Fog, Haze, Unknown };

struct Condition {
    Sky sky;
    Cloud cloud;
    Fall fall;
};

// Codes 1..15 are day pictures, 16..29 their night counterparts; 0 is "no picture known".
constexpr std::array<Condition, kWeatherCodes> kConditions{{
    {Sky::None, Cloud::Full, Fall::Unknown},  // 0
    {Sky::Sun, Cloud::None, Fall::None},      // 1 sunny
    {Sky::Sun, Cloud::Small, Fall::None},     // 2 partly cloudy
    {Sky::Sun, Cloud::Large, Fall::None},     // 3 mostly cloudy
    {Sky::None, Cloud::Full, Fall::None},     // 4 cloudy
    {Sky::Sun, Cloud::None, Fall::Haze},      // 5 hazy sunshine
    {Sky::None, Cloud::Full, Fall::Drizzle},  // 6 cloudy, light rain
    {Sky::None, Cloud::Dark, Fall::Rain},     // 7 cloudy, rain
    {Sky::None, Cloud::None, Fall::Fog},      // 8 fog
    {Sky::None, Cloud::Full, Fall::Flurries}, // 9 flurries
    {Sky::None, Cloud::Full, Fall::Sleet},    // 10 sleet
    {Sky::Sun, Cloud::Large, Fall::Drizzle},  // 11 mostly cloudy, light rain
    {Sky::None, Cloud::Dark, Fall::Storm},    // 12 thunderstorms
    {Sky::Sun, Cloud::Small, Fall::Rain},     // 13 partly cloudy, rain
    {Sky::Sun, Cloud::Large, Fall::Rain},     // 14 mostly cloudy, rain
    {Sky::None, Cloud::Full, Fall::Snow},     // 15 snow
    {Sky::Moon, Cloud::None, Fall::None},     // 16 clear night
    {Sky::Moon, Cloud::Small, Fall::None},    // 17
    {Sky::Moon, Cloud::Large, Fall::None},    // 18
    {Sky::Moon, Cloud::Full, Fall::None},     // 19
    {Sky::Moon, Cloud::Full, Fall::Drizzle},  // 20
    {Sky::Moon, Cloud::Dark, Fall::Rain},     // 21
    {Sky::Moon, Cloud::None, Fall::Fog},      // 22
    {Sky::Moon, Cloud::Full, Fall::Flurries}, // 23
    {Sky::Moon, Cloud::Full, Fall::Sleet},    // 24
    {Sky::Moon, Cloud::Large, Fall::Drizzle}, // 25
    {Sky::Moon, Cloud::Dark, Fall::Storm},    // 26
    {Sky::Moon, Cloud::Small, Fall::Rain},    // 27
    {Sky::Moon, Cloud::Large, Fall::Rain},    // 28
    {Sky::Moon, Cloud::Full, Fall::Snow},     // 29
}};

constexpr Color kSunCore = Color::Hex(0xFFE45C);
constexpr Color kSunEdge = Color::Hex(0xFFA21F);
constexpr Color kMoon = Color::Hex(0xF3E9B5);
constexpr Color kMoonShade = Color::Hex(0xD9C77A);
constexpr Color kCloudTop = Color::Hex(0xFFFFFF);
constexpr Color kCloudBottom = Color::Hex(0xC9D4E6);
constexpr Color kDarkTop = Color::Hex(0xA7B2C6);
constexpr Color kDarkBottom = Color::Hex(0x66728A);
constexpr Color kDrop = Color::Hex(0x4DB0FF);
constexpr Color kFlake = Color::Hex(0xEAF6FF);
constexpr Color kBolt = Color::Hex(0xFFD33D);
constexpr Color kMist = Color::Hex(0xD5DCE8, 0.9f);
constexpr Color kOutline = Color::Hex(0x0B1020, 0.55f);

// The puffs hide their lower edges inside or above the base bar, so the bottom stays flat, and
// they stay within its width. The middle puff is the tallest and reaches 2.35 + 1.55 = 3.9 r above
// the base line. As r is 0.16 k, that is about 0.62 k: a cloud of width 0.86 standing at 0.62 has
// its top near 0.08, still inside the icon.
Shape CloudShape(const Frame& f, float u, float v, float k) {
    // A flat base with three puffs; (u, v) is the middle of the base line, k its width.
    const Point base = f(u, v);
    const float half = f(k / 2), r = f(k * 0.16f);
    Shape shape = RoundRect(base.x - half, base.y - 2 * r, base.x + half, base.y, r);
    shape = Unite(shape, Circle(base.x - half * 0.42f, base.y - 1.7f * r, r * 1.15f));
    shape = Unite(shape, Circle(base.x + half * 0.12f, base.y - 2.35f * r, r * 1.55f));
    shape = Unite(shape, Circle(base.x + half * 0.62f, base.y - 1.5f * r, r * 0.95f));
    return shape;
}

class IconPainter {
public:
    IconPainter(int size, Faces& faces)
        : m_canvas(size, size), m_f{0, 0, static_cast<float>(size)}, m_faces(faces) {}

    // The rays run from 1.35 to 1.75 radii, clear of the disc. A sun of radius 0.24 therefore
    // needs about 0.42 on each side of its centre, which limits how large it can be made.
    void Sun(float u, float v, float radius) {
        const Point c = m_f(u, v);
        const float r = m_f(radius);
        constexpr int kRays = 8;
        for (int i = 0; i < kRays; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * i / kRays;
            const Point p0{c.x + std::cos(a) * r * 1.35f, c.y + std::sin(a) * r * 1.35f};
            const Point p1{c.x + std::cos(a) * r * 1.75f, c.y + std::sin(a) * r * 1.75f};
            Paint(Capsule(p0, p1, r * 0.14f), Solid(kSunEdge));
        }
        Paint(Circle(c.x, c.y, r), VerticalGradient(c.y - r, kSunCore, c.y + r, kSunEdge));
    }

    void Moon(float u, float v, float radius) {
        const Point c = m_f(u, v);
        const float r = m_f(radius);
        // The circle cut away is shifted right and up, so the lit part is left at the lower left.
        // Its centre lies about 0.65 r away and its radius is 0.85 r, which leaves a crescent
        // roughly 0.8 r thick at its widest.
        const Shape crescent =
            Subtract(Circle(c.x, c.y, r), Circle(c.x + r * 0.55f, c.y - r * 0.35f, r * 0.85f));
        Paint(crescent, VerticalGradient(c.y - r, kMoon, c.y + r, kMoonShade));
    }

    void CloudAt(float u, float v, float k, bool dark) {
        const Shape shape = CloudShape(m_f, u, v, k);
        const Color top = dark ? kDarkTop : kCloudTop, bottom = dark ? kDarkBottom : kCloudBottom;
        // The gradient spans the bounds of the whole united shape, so the puffs and the bar shade
        // as one body.
        Paint(shape, VerticalGradient(shape.top, top, shape.bottom, bottom));
    }

    void Drops(int count, float top) {
        for (int i = 0; i < count; ++i) {
            // The row is centred on 0.5 for odd and even counts alike: two drops stand at 0.415
            // and 0.585, four run from 0.245 to 0.755. Odd ones hang 0.08 lower.
            const float u = 0.5f + (i - (count - 1) / 2.0f) * 0.17f;
            const float v = top + (i % 2) * 0.08f;
            Paint(Capsule(m_f(u + 0.03f, v), m_f(u - 0.03f, v + 0.12f), m_f(0.035f)), Solid(kDrop));
        }
    }

    void Flakes(int count, float top) {
        for (int i = 0; i < count; ++i) {
            const float u = 0.5f + (i - (count - 1) / 2.0f) * 0.2f;
            const float v = top + 0.07f + (i % 2) * 0.07f;
            Flake(u, v, 0.065f);
        }
    }

    void Flake(float u, float v, float arm) {
        const Point c = m_f(u, v);
        Shape star = Circle(c.x, c.y, m_f(0.02f));
        for (int i = 0; i < 3; ++i) {
            // Three bars through the centre, at 90, 150 and 210 degrees, make the six arms.
            const float a = std::numbers::pi_v<float> * i / 3 + std::numbers::pi_v<float> / 2;
            const Point d{std::cos(a) * m_f(arm), std::sin(a) * m_f(arm)};
            star = Unite(star, Capsule({c.x - d.x, c.y - d.y}, {c.x + d.x, c.y + d.y}, m_f(0.022f)));
        }
        Paint(star, Solid(kFlake));
    }

    void Bolt(float top) {
        Paint(
            Polygon({m_f(0.58f, top), m_f(0.36f, top + 0.24f), m_f(0.5f, top + 0.24f), m_f(0.4f, top + 0.44f),
                     m_f(0.68f, top + 0.15f), m_f(0.54f, top + 0.15f), m_f(0.64f, top)}),
            Solid(kBolt));
    }

    void Lines(float top, int count, float gap) {
        for (int i = 0; i < count; ++i) {
            // Odd lines move right by 0.08: even ones run from 0.14 to 0.78, odd ones from 0.22 to
            // 0.86, so the staggered block stays centred.
            const float v = top + i * gap, shift = (i % 2) * 0.08f;
            Paint(Capsule(m_f(0.14f + shift, v), m_f(0.86f - 0.08f + shift, v), m_f(0.035f)), Solid(kMist));
        }
    }

    void Question(float v) {
        const float size = m_f.size;
        // Drawn straight into the colour layer, so the mark adds nothing to the rim; it lies on
        // the cloud.
        m_faces.bold.DrawCentred(m_layer, "?", size * 0.36f, size * 0.3f, size * (v - 0.2f), size * 0.7f,
                                 size * v, Solid(Color::Hex(0x4A5878)));
    }

    // Every shape gets a faint dark rim so that white cloud and pale moon stay visible on a light
    // wallpaper too.
    void Paint(const Shape& shape, const skinart::Paint& paint) {
        // The outline goes into a layer of its own, which Finish puts beneath all the colours.
        // Drawn here directly, it would darken shapes painted earlier. The parameter is spelled
        // skinart::Paint because the plain name means this method inside the class.
        m_rim.Fill(shape, Solid(kOutline));
        m_layer.Fill(shape, paint);
    }

    RgbaImage Finish() {
        // The rim width follows the icon size but never drops below one pixel: 32 / 24 gives 1, 96
        // / 24 gives 4. The rim must be drawn before the colour layer, or it would cover the
        // picture.
        m_canvas.Shadow(m_rim, 0, 0, std::max(1, m_canvas.width() / 24), kOutline);
        m_canvas.Draw(m_layer, 0, 0);
        RgbaImage image = m_canvas.ToImage();
        image.has_alpha = true;
        return image;
    }

private:
    // Must stay declared before the two layers, whose initialisers read its size.
    Canvas m_canvas;
    Canvas m_layer{m_canvas.width(), m_canvas.height()};
    Canvas m_rim{m_canvas.width(), m_canvas.height()};
    Frame m_f;
    Faces& m_faces;
};

} // namespace

RgbaImage WeatherIcon(int code, int scale, Faces& faces) {
    // at() throws std::out_of_range for a code outside 0..29; a negative one turns into a huge
    // index and is caught as well.
    const Condition c = kConditions.at(static_cast<std::size_t>(code));
    IconPainter p(kWeatherIconSize * scale, faces);
    // Fall::Unknown counts as falling too, so the cloud of code 0 is raised like a rain cloud.
    const bool falls = c.fall != Fall::None && c.fall != Fall::Haze && c.fall != Fall::Fog;
    // With something falling the sky sits higher to leave the bottom third for it.
    const float base = falls ? 0.62f : 0.8f;

    switch (c.sky) {
    case Sky::Sun:
        // A sun alone is centred. Haze makes it smaller and higher, so that its rays end near 0.4
        // + 1.75 * 0.19 = 0.73, above the first line at 0.76. With a cloud it moves to the upper
        // left and peeks out from behind.
        if (c.cloud == Cloud::None)
            p.Sun(0.5f, c.fall == Fall::Haze ? 0.4f : 0.5f, c.fall == Fall::Haze ? 0.19f : 0.24f);
        else
            p.Sun(0.36f, falls ? 0.26f : 0.34f, c.cloud == Cloud::Small ? 0.2f : 0.16f);
        break;
    case Sky::Moon:
        // Under fog the moon ends at 0.36 + 0.22 = 0.58, above the lines that start at 0.64.
        // Behind a full-width cloud it moves right to 0.7, where the puff is lower than the middle
        // one and leaves part of it in view.
        if (c.cloud == Cloud::None)
            p.Moon(0.5f, c.fall == Fall::Fog ? 0.36f : 0.5f, c.fall == Fall::Fog ? 0.22f : 0.3f);
        else
            p.Moon(c.cloud == Cloud::Full || c.cloud == Cloud::Dark ? 0.7f : 0.36f, falls ? 0.24f : 0.32f,
                   c.cloud == Cloud::Small ? 0.22f : 0.18f);
        break;
    case Sky::None:
        break;
    }

    switch (c.cloud) {
    case Cloud::Small:
        p.CloudAt(0.62f, base, 0.56f, false);
        break;
    case Cloud::Large:
        p.CloudAt(0.56f, base, 0.78f, false);
        break;
    case Cloud::Full:
        p.CloudAt(0.5f, base, 0.86f, false);
        break;
    case Cloud::Dark:
        p.CloudAt(0.5f, base, 0.86f, true);
        break;
    case Cloud::None:
        break;
    }

    // With something falling this is 0.68, just under the cloud's base at 0.62.
    const float below = base + 0.06f;
    switch (c.fall) {
    case Fall::Drizzle:
        p.Drops(2, below);
        break;
    case Fall::Rain:
        p.Drops(4, below);
        break;
    case Fall::Flurries:
        p.Flakes(2, below);
        break;
    case Fall::Snow:
        p.Flakes(3, below);
        break;
    case Fall::Sleet:
        p.Drops(1, below);
        p.Flake(0.62f, below + 0.1f, 0.065f);
        break;
    case Fall::Storm:
        // Starts at 0.58, inside the cloud, so the bolt seems to come out of it rather than hang
        // below.
        p.Bolt(below - 0.1f);
        break;
    case Fall::Fog:
        // Fog alone fills the middle with four lines from 0.34 to 0.73; with a moon above, three
        // lines start at 0.64.
        p.Lines(c.sky == Sky::None ? 0.34f : 0.64f, c.sky == Sky::None ? 4 : 3, 0.13f);
        break;
    case Fall::Haze:
        p.Lines(0.76f, 2, 0.12f);
        break;
    case Fall::Unknown:
        p.Question(base - 0.04f);
        break;
    case Fall::None:
        break;
    }
    return p.Finish();
}

} // namespace travona::skinart
