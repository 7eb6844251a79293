/*
 * Turns a message-box style and a text into buttons, a picture number, a sound key and a finished
 * set of rectangles. LayOutBox works from top to bottom: the text under the title, then the
 * optional check-box row, then the buttons that ButtonsForStyle picks, and the height follows from
 * where that last row ends. No state is kept between calls; the drawing context serves for
 * measuring alone.
 */
#include "tasks/MessageBoxLayout.h"

#include "platform/user/UserExtras.h"

namespace taskwarden {

namespace {

constexpr int kBoxWidth = 236;
constexpr int kTextLeft = 15;
constexpr int kTextRight = 231;
constexpr int kTextGap = 10;
constexpr int kRowGap = 5;
constexpr int kCheckRowHeight = 25;
constexpr int kButtonWidth = 77;
// These places suit the 236-unit box. One 77-unit button at 159 / 2 = 79 leaves 80 on its right; a
// pair takes 77 + 6 + 77 = 160, so starting at 76 / 2 = 38 leaves 38 on both sides.
constexpr int kSingleButtonX = 159 / 2;
constexpr int kFirstOfTwoX = 76 / 2;
constexpr int kButtonGap = 6;
constexpr int kBottomGap = 10;

constexpr int kIconQuestionOrNone = 0;
constexpr int kIconInformation = 2;
constexpr int kIconWarning = 4;
constexpr int kIconError = 6;

} // namespace

std::vector<BoxButtonSpec> ButtonsForStyle(ce::UINT style) {
    switch (style & kBoxButtonsMask) {
    case 1:
        return {{u"OK", ce::IDOK}, {u"Cancel", ce::IDCANCEL}};
    case 2:
    case 3:
        return {};
    case 4:
        return {{u"Yes", ce::IDYES}, {u"No", ce::IDNO}};
    case 5:
        return {{u"Retry", ce::IDRETRY}, {u"Cancel", ce::IDCANCEL}};
    default:
        return {{u"OK", ce::IDOK}};
    }
}

int IconImageForStyle(ce::UINT style) {
    switch (style & kBoxIconMask) {
    case kBoxIconInformation:
        return kIconInformation;
    case kBoxIconWarning:
        return kIconWarning;
    case kBoxIconError:
        return kIconError;
    default:
        return kIconQuestionOrNone;
    }
}

std::u16string_view SoundKeyForStyle(ce::UINT style) {
    switch (style & kBoxIconMask) {
    case kBoxIconInformation:
    case kBoxIconWarning:
        return u"warning";
    case kBoxIconError:
        return u"error";
    default:
        return u"success";
    }
}

int ScaledImage(int number, int scale) { return scale == 2 ? number + 1 : number; }

BoxLayout LayOutBox(ce::HDC dc, std::u16string_view text, ce::UINT style, const BoxMetrics& metrics) {
    const int s = metrics.scale;
    BoxLayout layout;
    layout.width = kBoxWidth * s;
    const std::u16string copy(text);
    const int length = static_cast<int>(copy.size());

    // The width going in is the wrapping limit, 231 - 15 = 216 units. DT_CALCRECT draws nothing
    // and writes the needed right and bottom back into the rectangle.
    ce::RECT measured{kTextLeft * s, metrics.titleHeight + kTextGap * s, kTextRight * s, metrics.titleHeight + kTextGap * s};
    ce::DrawText(dc, copy.c_str(), length, &measured, ce::DT_CALCRECT | ce::DT_WORDBREAK | ce::DT_NOPREFIX);
    ce::RECT unwrapped = measured;
    ce::DrawText(dc, copy.c_str(), length, &unwrapped, ce::DT_CALCRECT | ce::DT_SINGLELINE | ce::DT_NOPREFIX);
    // The second measurement ignores wrapping and line breaks, so equal heights mean that the
    // wrapped text took just one line.
    layout.singleLine = unwrapped.bottom - unwrapped.top == measured.bottom - measured.top;
    const int textWidth = measured.right - measured.left;
    measured.left = (layout.width - textWidth) / 2;
    measured.right = measured.left + textWidth;
    layout.text = measured;

    int y = measured.bottom + kRowGap * s;
    if (metrics.checkBox) {
        // The row starts at the left edge of the centred text, so a short text moves it to the
        // right.
        layout.checkRow = {measured.left, y, kTextRight * s, y + kCheckRowHeight * s};
        y += kCheckRowHeight * s;
    }
    const auto specs = ButtonsForStyle(style);
    const int width = kButtonWidth * s;
    auto place = [&](int x, const BoxButtonSpec& spec) {
        layout.buttons.push_back(BoxButton{{x, y, x + width, y + metrics.buttonHeight}, spec.result, std::u16string(spec.label)});
    };
    if (specs.size() == 1) {
        place(kSingleButtonX * s, specs[0]);
    } else if (specs.size() == 2) {
        place(kFirstOfTwoX * s, specs[0]);
        place((kFirstOfTwoX + kButtonWidth + kButtonGap) * s, specs[1]);
    }
    layout.height = y + metrics.buttonHeight + kBottomGap * s;
    return layout;
}

} // namespace taskwarden
