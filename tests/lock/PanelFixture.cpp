/*
 * Extends the lock screen's test skin with the call, message and weather panels and gives the
 * tests helpers to drive the phone. SetUp lets the base fixture prepare the device, then writes an
 * interface file, a longer portrait layout and two picture packs. Every picture is a plain colour,
 * so a test can name what it sees from a single pixel. The files have to be in place before a test
 * starts the lock program. The helpers work through console commands and wait for the device to
 * settle before they return, or read back its windows and status.
 */
#include "tests/lock/PanelFixture.h"

#include "device/skinart/ImagePackWriter.h"
#include "device/skinart/PngCodec.h"
#include "device/stock/PhoneProgram.h"
#include "tests/common/SkinTestData.h"

#include "platform/gdi/Gdi.h"

#include <optional>

namespace lockveil::testing {

namespace {

constexpr const char16_t* kInterfaces = u"\\Program Files\\Travona\\interfaces\\";

// Each entry is left, top, width, height. The two call buttons share a row: ANSWER ends at 18 + 99
// = 117 and IGNORGE begins at 124. The text is appended to the portrait layout, so each entry
// needs its own line break.
std::string PanelLayout() {
    return "CALLNOW=10,40,221,200\n"
           "INCOMMINGNUMBER=20,60,201,70\n"
           "ANSWER=18,176,99,53\n"
           "IGNORGE=124,176,99,53\n"
           "MSGBKGR=10,64,221,151\n"
           "MSGTITLE=20,112,201,24\n"
           "MSGPHONENO=20,136,201,20\n"
           "MSGBTN=60,164,121,41\n"
           "WEATHERICON=20,180,33,33\n"
           "WEATHERTEXT=60,188,100,18\n"
           "APPOINTMENTTEXT=12,215,217,15\n"
           "APPOINTMENTTIME=12,230,217,15\n"
           "DOTLINE=12,245,217,13\n";
}

// With topLeft given, that one pixel differs from the rest and carries the key colour; without it
// the picture is plain throughout.
void Add(travona::skinart::ImagePackWriter& pack, std::int32_t id, int width, int height, ce::COLORREF colour,
         std::optional<ce::COLORREF> topLeft = std::nullopt) {
    pack.Add(support::testing::SolidPicture(id, width, height, colour, topLeft));
}

// A keyed picture exactly the size it is drawn at, so the stretch keeps every pixel.
void AddKeyed(travona::skinart::ImagePackWriter& pack, std::int32_t id, const ce::RECT& box,
              ce::COLORREF colour) {
    Add(pack, id, box.right - box.left, box.bottom - box.top, colour, panels::kKey);
}

// Built from a pair of iterators, so zero bytes inside the pack are kept and do not end the
// string.
std::string Bytes(const travona::skinart::ImagePackWriter& pack) {
    const auto bytes = pack.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

void PanelFixture::SetUp() {
    // Must come first: the files written below replace the base skin's layout and would be
    // overwritten if the base ran afterwards.
    LockFixture::SetUp();
    WriteFile(std::u16string(kInterfaces) + u"Default.inf",
              ";240x320\nSettings=panels.pak\nWeather=weather.pak\n");
    WriteLayout(u"240x320.inf", PortraitLayout() + PanelLayout());

    // This pack is the one named under Settings, so it repeats the lock screen's own pictures with
    // their ids before adding the panels'.
    travona::skinart::ImagePackWriter pack;
    Add(pack, 0, 40, 14, skin::kBatteryFrame);
    Add(pack, 1, skin::kBatteryBarWidth, 10, skin::kBatteryBar);
    Add(pack, 2, 9, 10, skin::kSignalIcon);
    for (int id = 3; id <= 7; ++id)
        Add(pack, id, 4, 10, skin::kSignalBar);
    Add(pack, 8, 240, 4, skin::kSeparator);
    Add(pack, 9, 240, 320, skin::kBackground);
    for (int digit = 0; digit <= 9; ++digit)
        Add(pack, 10 + digit, 20, 30, skin::Digit(digit));
    Add(pack, 20, 8, 30, skin::kColon);
    Add(pack, 25, skin::kKnobWidth, skin::kKnobHeight, skin::kKnob, skin::kKnobKey);
    Add(pack, 26, 221, 200, panels::kCallPanel);
    // Each button has two pictures of the same size, normal and then pressed, so a press changes
    // the colour and nothing else.
    AddKeyed(pack, 27, panels::kAnswerBox, panels::kAnswer);
    AddKeyed(pack, 28, panels::kAnswerBox, panels::kAnswerPressed);
    AddKeyed(pack, 29, panels::kIgnoreBox, panels::kIgnore);
    AddKeyed(pack, 30, panels::kIgnoreBox, panels::kIgnorePressed);
    AddKeyed(pack, 31, panels::kMessagePanelBox, panels::kMessagePanel);
    AddKeyed(pack, 32, panels::kMessageButtonBox, panels::kMessageButton);
    AddKeyed(pack, 33, panels::kMessageButtonBox, panels::kMessagePressed);
    WriteFile(std::u16string(kInterfaces) + u"panels.pak", Bytes(pack));

    // The weather pack numbers its pictures from 0 by itself. Id 1 is left out, so the ids have a
    // gap.
    travona::skinart::ImagePackWriter weather;
    Add(weather, 0, panels::kWeatherIconSize, panels::kWeatherIconSize, panels::kWeatherIcon0);
    Add(weather, 2, panels::kWeatherIconSize, panels::kWeatherIconSize, panels::kWeatherIcon2);
    travona::skinart::RgbaImage masked;
    masked.width = masked.height = panels::kWeatherIconSize;
    masked.has_alpha = true;
    masked.pixels.resize(static_cast<std::size_t>(masked.width) * masked.height * 4);
    for (int y = 0; y < masked.height; ++y)
        for (int x = 0; x < masked.width; ++x) {
            std::uint8_t* p = masked.at(x, y);
            p[0] = ce::GetRValue(panels::kWeatherIcon3);
            p[1] = ce::GetGValue(panels::kWeatherIcon3);
            p[2] = ce::GetBValue(panels::kWeatherIcon3);
            // The left half is fully transparent and the right half opaque, with the same colour
            // stored in both. Painting that ignored alpha would show that colour on the left too.
            p[3] = x < masked.width / 2 ? 0 : 0xFF;
        }
    std::string error;
    auto picture = travona::skinart::MakePackPicture(
        3, masked, travona::skinart::EncodePng(masked, travona::skinart::PngChannels::Rgba), &error);
    // A fatal failure in SetUp keeps the test body from running, and it returns before the empty
    // result is dereferenced.
    ASSERT_TRUE(picture) << error;
    weather.Add(std::move(*picture));
    WriteFile(std::u16string(kInterfaces) + u"weather.pak", Bytes(weather));
}

void PanelFixture::StartPhone() {
    Start(travona::stock::kPhoneExe);
    Idle();
}

ce::HWND PanelFixture::PhoneCallWindow() {
    // The scope has to live until FindWindow has returned, so it is a named local and not a
    // temporary.
    ce::Device::HostScope scope(device());
    return ce::FindWindow(travona::stock::kPhoneCallClass, travona::stock::kPhoneCallTitle);
}

void PanelFixture::Tap(ce::POINT point) {
    Console("tap " + std::to_string(point.x) + " " + std::to_string(point.y));
    Idle();
}

std::string PanelFixture::CallState() {
    const std::string status = Console("status");
    const auto at = status.find("call ");
    // Takes the rest of the line after "call ", which is 5 characters long. With "call idle" at 0
    // and the line break at 9, the length is 9 - 0 - 5 = 4. Without a line break the length
    // becomes huge and substr stops at the end of the text.
    return at == std::string::npos ? std::string() : status.substr(at + 5, status.find('\n', at) - at - 5);
}

// Fixes white and the default quality, so callers give only what differs between the panels'
// texts.
ce::Surface PanelFixture::ExpectedText(const std::u16string& text, const ce::RECT& box, ce::COLORREF ground,
                                       int fontHeight, int weight, ce::UINT format) {
    return RenderText(text, box.right - box.left, box.bottom - box.top, ground, fontHeight, weight,
                      ce::DEFAULT_QUALITY, format, ce::RGB(0xFF, 0xFF, 0xFF));
}

} // namespace lockveil::testing
