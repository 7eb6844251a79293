/*
 * Turns state values from the registry into a row of taskbar icons. Read takes a snapshot, with a
 * fallback for whatever is missing, and PaintTaskbarStatus draws from that snapshot without going
 * back to the registry. TaskbarStateSources names the same nine values for the notifications, so a
 * value added to one list has to be added to the other, or its changes would not be announced.
 */
#include "device/stock/TaskbarStatus.h"

#include "device/stock/StockPainting.h"
#include "platform/registry/RegistryApi.h"
#include "platform/services/state/StateValues.h"
#include "shared/PhoneState.h"

#include <string>

namespace travona::stock {

namespace {

constexpr ce::COLORREF kIcon = ce::RGB(0xFF, 0xFF, 0xFF);
constexpr ce::COLORREF kDim = ce::RGB(0x50, 0x64, 0x88);
constexpr ce::COLORREF kBatteryFill = ce::RGB(0x40, 0xD0, 0x60);
constexpr ce::COLORREF kBatteryLow = ce::RGB(0xF0, 0x40, 0x30);
constexpr ce::COLORREF kCharging = ce::RGB(0xFF, 0xC8, 0x20);
constexpr ce::COLORREF kRadioOff = ce::RGB(0xF0, 0x40, 0x30);
constexpr ce::COLORREF kBluetooth = ce::RGB(0x60, 0xB0, 0xFF);
constexpr ce::COLORREF kRinging = ce::RGB(0xFF, 0xC8, 0x20);
constexpr ce::COLORREF kTalking = ce::RGB(0x40, 0xD0, 0x60);
constexpr ce::COLORREF kMissed = ce::RGB(0xF0, 0x60, 0x50);

// The sizes here are pixels at scale 1; the painters multiply them by the scale.
constexpr int kGap = 5;
constexpr int kBatteryWidth = 18;
constexpr int kBatteryHeight = 9;
constexpr int kBatteryLowPercent = 20;
constexpr int kBars = 5;
constexpr int kBarWidth = 2;
constexpr int kBarStep = 3;
constexpr int kLabelFont = 11;
constexpr ce::DWORD kRadioAbsent = 0;
constexpr ce::DWORD kRadioOffState = 1;

constexpr const char16_t* kPhoneGlyph = u"\u260E";
constexpr const char16_t* kEnvelopeGlyph = u"\u2709";
constexpr const char16_t* kCrossGlyph = u"\u2715";
constexpr const char16_t* kBoltGlyph = u"\u26A1";

// A missing key, a missing value and a value of another type all give the fallback, so callers
// need no error path.
ce::DWORD ReadDword(ce::HKEY root, const char16_t* key, const char16_t* name, ce::DWORD fallback) {
    ce::HKEY opened;
    if (ce::RegOpenKeyEx(root, key, 0, 0, &opened) != ce::ERROR_SUCCESS)
        return fallback;
    ce::DWORD value = 0;
    ce::DWORD size = sizeof value;
    ce::DWORD type = 0;
    const bool read = ce::RegQueryValueEx(opened, name, nullptr, &type, reinterpret_cast<ce::BYTE*>(&value), &size) ==
                          ce::ERROR_SUCCESS &&
                      type == ce::REG_DWORD;
    ce::RegCloseKey(opened);
    return read ? value : fallback;
}

// Decimal digits are ASCII, so widening them one by one gives valid UTF-16.
std::u16string Count(ce::DWORD n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// A label of the icons' size, right-aligned against `right`; returns its left edge.
int Label(ce::HDC dc, const std::u16string& text, int right, int height, int scale, ce::COLORREF colour) {
    // Measured in bold because it is drawn in bold; the regular weight could give a box too narrow
    // for the text.
    const int width = MeasureLabelWidth(dc, text, kLabelFont * scale, true);
    const ce::RECT box{right - width, 0, right, height};
    DrawLabel(dc, text, box, ce::DT_RIGHT | ce::DT_VCENTER | ce::DT_SINGLELINE, kLabelFont * scale, true, colour);
    return right - width;
}

// At scale 1 with right 100 and height 26, the nub takes 98 to 100 and the body spans 80 to 98
// across and 8 to 17 down. The one-pixel frame leaves 16 pixels inside, so a level of 50 fills 8
// of them, from 81 to 89.
int Battery(ce::HDC dc, const TaskbarState& state, int right, int height, int s) {
    const int nub = 2 * s;
    const int top = (height - kBatteryHeight * s) / 2;
    const ce::RECT body{right - nub - kBatteryWidth * s, top, right - nub, top + kBatteryHeight * s};
    Fill(dc, ce::RECT{body.right, top + 2 * s, right, body.bottom - 2 * s}, kIcon);
    Fill(dc, body, kIcon);
    const ce::RECT inside{body.left + s, body.top + s, body.right - s, body.bottom - s};
    Fill(dc, inside, ce::RGB(0x10, 0x24, 0x48));
    // The percentage comes from the registry unchecked; the clamp keeps the fill inside the frame.
    const int level = std::clamp(state.battery, 0, 100);
    // Charging is tested first, so a battery at 10 percent on the charger shows the charging
    // colour and not the low one.
    const ce::COLORREF fill = state.charging ? kCharging : level <= kBatteryLowPercent ? kBatteryLow : kBatteryFill;
    Fill(dc, ce::RECT{inside.left, inside.top, inside.left + (inside.right - inside.left) * level / 100, inside.bottom},
         fill);
    if (state.charging)
        DrawLabel(dc, kBoltGlyph, ce::RECT{body.left, 0, body.right, height},
                  ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE, kLabelFont * s, true, kIcon);
    return body.left;
}

// At scale 1 the bars are 2, 4, 6, 8 and 10 pixels high and take 4 * 3 + 2 = 14 pixels across, as
// the last has no space after it. The bottom edge is set so that the tallest bar is centred in the
// height.
int Signal(ce::HDC dc, const TaskbarState& state, int right, int height, int s) {
    const int bars = state.radio == kRadioOffState ? 0 : SignalBars(state.signal);
    const int left = right - ((kBars - 1) * kBarStep + kBarWidth) * s;
    const int bottom = (height + 10 * s) / 2;
    for (int i = 0; i < kBars; ++i) {
        const int x = left + i * kBarStep * s;
        Fill(dc, ce::RECT{x, bottom - (i + 1) * 2 * s, x + kBarWidth * s, bottom}, i < bars ? kIcon : kDim);
    }
    // The cross is drawn over the dimmed bars in a box slightly wider than they are, but the
    // returned edge is still that of the bars.
    if (state.radio == kRadioOffState)
        DrawLabel(dc, kCrossGlyph, ce::RECT{left - 2 * s, 0, right + 2 * s, height},
                  ce::DT_CENTER | ce::DT_VCENTER | ce::DT_SINGLELINE, kLabelFont * s, true, kRadioOff);
    return left;
}

} // namespace

// Counts the steps that the raw value strictly exceeds: 0 gives 0, 1 and 20 give 1, 21 gives 2 and
// 81 gives 5. A negative value gives 0.
int SignalBars(int raw) {
    constexpr int kSteps[kBars] = {0, 20, 40, 60, 80};
    int bars = 0;
    for (int step : kSteps)
        bars += raw > step ? 1 : 0;
    return bars;
}

TaskbarState TaskbarState::Read() {
    using namespace phone_state;
    TaskbarState state;
    const ce::HKEY machine = ce::HKEY_LOCAL_MACHINE;
    state.battery = static_cast<int>(ReadDword(machine, ce::kBatteryStateKey, ce::kBatteryPercentValue, 0));
    state.ac_line = ReadDword(machine, ce::kBatteryStateKey, ce::kAcLineValue, 0) == 1;
    // Derived from the two values above, so it has to come after both reads.
    state.charging = state.ac_line && state.battery < 100;
    state.signal = static_cast<int>(ReadDword(machine, kPhoneKey, kSignalStrengthRaw, 0));
    // The fallback is the member's own default, 5, so a missing value neither hides the bars as 0
    // does nor crosses them out as 1 does.
    state.radio = ReadDword(machine, ce::kPhoneStateKey, ce::kRadioStateValue, state.radio);
    state.bluetooth = ReadDword(machine, ce::kBluetoothStateKey, ce::kBluetoothModeValue, 0);
    state.call = ReadDword(machine, ce::kPhoneStateKey, ce::kCallStateValue, 0);
    state.sms = ReadDword(ce::HKEY_CURRENT_USER, kUnreadSmsKey, kCountValue, 0);
    state.email = ReadDword(ce::HKEY_CURRENT_USER, kUnreadEmailKey, kCountValue, 0);
    state.missed = ReadDword(ce::HKEY_CURRENT_USER, kPhoneKey, kMissedCallCount, 0);
    return state;
}

std::vector<StateSource> TaskbarStateSources() {
    using namespace phone_state;
    const ce::HKEY machine = ce::HKEY_LOCAL_MACHINE;
    return {
        {machine, ce::kBatteryStateKey, ce::kBatteryPercentValue},
        {machine, ce::kBatteryStateKey, ce::kAcLineValue},
        {machine, kPhoneKey, kSignalStrengthRaw},
        {machine, ce::kPhoneStateKey, ce::kRadioStateValue},
        {machine, ce::kBluetoothStateKey, ce::kBluetoothModeValue},
        {machine, ce::kPhoneStateKey, ce::kCallStateValue},
        {ce::HKEY_CURRENT_USER, kUnreadSmsKey, kCountValue},
        {ce::HKEY_CURRENT_USER, kUnreadEmailKey, kCountValue},
        {ce::HKEY_CURRENT_USER, kPhoneKey, kMissedCallCount},
    };
}

// Each painter returns its left edge, and the next icon ends one gap further left, so an icon that
// is not shown takes no room. At scale 1 with right 200, the battery starts at 180 and the signal
// bars at 161. The gap already taken off for a next icon is added back at the end, so with nothing
// more to show the result is 161, not 156.
int PaintTaskbarStatus(ce::HDC dc, const TaskbarState& state, int right, int height, int scale) {
    const int gap = kGap * scale;
    int x = Battery(dc, state, right, height, scale) - gap;
    if (state.radio != kRadioAbsent)
        x = Signal(dc, state, x, height, scale) - gap;
    if (state.bluetooth != 0)
        x = Label(dc, u"BT", x, height, scale, kBluetooth) - gap;
    // Any state other than 0 and 1 gets the colour of a connected call.
    if (state.call != 0)
        x = Label(dc, kPhoneGlyph, x, height, scale, state.call == 1 ? kRinging : kTalking) - gap;
    if (state.missed != 0)
        x = Label(dc, std::u16string(kPhoneGlyph) + Count(state.missed), x, height, scale, kMissed) - gap;
    // Both kinds of message share one envelope: 2 SMS and 3 emails show as 5.
    if (state.sms + state.email != 0)
        x = Label(dc, std::u16string(kEnvelopeGlyph) + Count(state.sms + state.email), x, height, scale, kIcon) - gap;
    return x + gap;
}

} // namespace travona::stock
