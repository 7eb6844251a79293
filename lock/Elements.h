#pragma once
// The lock screen's skin vocabulary: the element numbers with their layout keys, and the picture ids
// of its image pack.

#include <array>
#include <cstdint>
#include <string_view>

namespace lockveil {

// Element numbers; each is one key of the layout file.
inline constexpr int ELEMENT_BATTERY = 0;
inline constexpr int ELEMENT_BATTERY_TEXT = 1;
inline constexpr int ELEMENT_SIGNAL_ICON = 2;
inline constexpr int ELEMENT_SIGNAL_BAR1 = 3; // bars 1 to 5 are 3 to 7
inline constexpr int ELEMENT_SIGNAL_BAR5 = 7;
inline constexpr int ELEMENT_FIRST_LINE = 8;
inline constexpr int ELEMENT_BACKGROUND = 9;
inline constexpr int ELEMENT_HOUR1 = 10;
inline constexpr int ELEMENT_HOUR2 = 11;
inline constexpr int ELEMENT_COLON = 12;
inline constexpr int ELEMENT_MINUTE1 = 13;
inline constexpr int ELEMENT_MINUTE2 = 14;
inline constexpr int ELEMENT_DAY = 15;
inline constexpr int ELEMENT_EMAIL_ICON = 16;
inline constexpr int ELEMENT_EMAIL_TEXT = 17;
inline constexpr int ELEMENT_SMS_ICON = 18;
inline constexpr int ELEMENT_SMS_TEXT = 19;
inline constexpr int ELEMENT_MISSED_ICON = 20;
inline constexpr int ELEMENT_MISSED_TEXT = 21;
inline constexpr int ELEMENT_SECOND_LINE = 22;
inline constexpr int ELEMENT_WEATHER_ICON = 23;
inline constexpr int ELEMENT_WEATHER_TEXT = 24;
inline constexpr int ELEMENT_APPOINTMENT_TEXT = 25;
inline constexpr int ELEMENT_APPOINTMENT_TIME = 26;
inline constexpr int ELEMENT_DOT_LINE = 27;
inline constexpr int ELEMENT_SLIDEBAR = 28;
inline constexpr int ELEMENT_CALL_PANEL = 29;
inline constexpr int ELEMENT_CALLER_TEXT = 30;
inline constexpr int ELEMENT_ANSWER = 31;
inline constexpr int ELEMENT_IGNORE = 32;
inline constexpr int ELEMENT_MSG_BUTTON = 33;
inline constexpr int ELEMENT_MSG_PHONE_NO = 34;
inline constexpr int ELEMENT_MSG_TITLE = 35;
inline constexpr int ELEMENT_MSG_BACKGROUND = 36;

inline constexpr int kElementCount = 37;
// The panels' elements, which are also kept in the panel element table.
inline constexpr int kFirstPanelElement = ELEMENT_ANSWER;
inline constexpr int kLastPanelElement = ELEMENT_MSG_BACKGROUND;

// The layout keys, by element number. The spellings are the skins'.
inline constexpr std::array<std::u16string_view, kElementCount> kElementKeys = {
    u"BATTERYLIFEPERCENT",
    u"BATTERYLIFEPERCENTTEXT",
    u"PHONESIFNALICON",
    u"PHONESIGNALSTRENGTH1",
    u"PHONESIGNALSTRENGTH2",
    u"PHONESIGNALSTRENGTH3",
    u"PHONESIGNALSTRENGTH4",
    u"PHONESIGNALSTRENGTH5",
    u"FIRSTLINE",
    u"BACKGRND",
    u"NUMBERHOUR1",
    u"NUMBERHOUR2",
    u"DAU2CHAM",
    u"NUMBERMINUTE1",
    u"NUMBERMINUTE2",
    u"DAY",
    u"NEWEMAILICON",
    u"NEWEMAILTEXT",
    u"NEWMESSAGEICON",
    u"NEWMESSAGETEXT",
    u"MISSCALLICON",
    u"MISSCALLTEXT",
    u"SECONDLINE",
    u"WEATHERICON",
    u"WEATHERTEXT",
    u"APPOINTMENTTEXT",
    u"APPOINTMENTTIME",
    u"DOTLINE",
    u"SLIDEBAR",
    u"CALLNOW",
    u"INCOMMINGNUMBER",
    u"ANSWER",
    u"IGNORGE",
    u"MSGBTN",
    u"MSGPHONENO",
    u"MSGTITLE",
    u"MSGBKGR",
};

// Picture ids of the lock screen's image pack.
inline constexpr std::int32_t IMAGE_BATTERY = 0;
inline constexpr std::int32_t IMAGE_BATTERY_BAR = 1;
inline constexpr std::int32_t IMAGE_SIGNAL_ICON = 2;
inline constexpr std::int32_t IMAGE_SIGNAL_BAR1 = 3; // bars 1 to 5 are 3 to 7
inline constexpr std::int32_t IMAGE_SIGNAL_BAR5 = 7;
inline constexpr std::int32_t IMAGE_SEPARATOR = 8;
inline constexpr std::int32_t IMAGE_BACKGROUND = 9;
inline constexpr std::int32_t IMAGE_DIGIT0 = 10; // digits 0 to 9 are 10 to 19
inline constexpr std::int32_t IMAGE_COLON = 20;
inline constexpr std::int32_t IMAGE_EMAIL = 21;
inline constexpr std::int32_t IMAGE_SMS = 22;
inline constexpr std::int32_t IMAGE_MISSED_CALL = 23;
inline constexpr std::int32_t IMAGE_KNOB = 25;
inline constexpr std::int32_t IMAGE_CALL_PANEL = 26;
inline constexpr std::int32_t IMAGE_ANSWER = 27;
inline constexpr std::int32_t IMAGE_ANSWER_PRESSED = 28;
inline constexpr std::int32_t IMAGE_IGNORE = 29;
inline constexpr std::int32_t IMAGE_IGNORE_PRESSED = 30;
inline constexpr std::int32_t IMAGE_MSG_PANEL = 31;
inline constexpr std::int32_t IMAGE_MSG_BUTTON = 32;
inline constexpr std::int32_t IMAGE_MSG_BUTTON_PRESSED = 33;
// Landscape skins carry their separator and background under these ids instead of 8 and 9.
inline constexpr std::int32_t kLandscapeImageOffset = 300;

} // namespace lockveil
