/*
 * Translates one line of the message log into a sentence. ReadLine splits the line into a receiver
 * and three numbers, MessageMeaning picks the contract by receiver and message number, and a
 * function for that contract words the parameters. An empty result means that no contract claims
 * the message; a claimed message with unexpected parameters still gets a sentence that says so.
 */
#include "device/console/MessageMeaning.h"

#include "device/console/Console.h"
#include "shared/ContactContract.h"
#include "shared/ProfileContract.h"
#include "shared/WeatherContract.h"

#include <optional>
#include <sstream>
#include <vector>

namespace travona {

namespace {

// The numbers stay as wide as ParseNumber gives them, so they can be compared with the contracts'
// constants without being cut.
struct Logged {
    std::string receiver;
    long long message = 0;
    long long wParam = 0;
    long long lParam = 0;
};

std::optional<Logged> ReadLine(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    // The line must have exactly four words, the last three of them numbers. `lumidesk 1131 1 0`
    // gives receiver lumidesk, message 1131, wParam 1 and lParam 0; a line with a word more or
    // less has no meaning.
    if (words.size() != 4)
        return std::nullopt;
    const auto message = ParseNumber(words[1]);
    const auto wParam = ParseNumber(words[2]);
    const auto lParam = ParseNumber(words[3]);
    if (!message || !wParam || !lParam)
        return std::nullopt;
    return Logged{words[0], *message, *wParam, *lParam};
}

// Both parameters must fit: an applied profile with a result other than OK falls through to the
// unknown answer.
std::string ProfileReply(const Logged& m) {
    if (m.wParam == static_cast<long long>(kProfileApplied) && m.lParam == kProfileResultOk)
        return "Profilix: the profile is applied";
    if (m.wParam == static_cast<long long>(kProfileChecked) && m.lParam == kProfileResultOk)
        return "Profilix: the phone matches the profile";
    if (m.wParam == static_cast<long long>(kProfileChecked) && m.lParam == kProfileResultDiffers)
        return "Profilix: the phone does not match the profile";
    return "Profilix's answer (unknown values)";
}

std::string WeatherReply(const Logged& m) {
    // The start and end of a full update carry the same marker in both parameters. They are tested
    // first because the cases below read wParam as the number of an update.
    if (m.wParam == kUpdateStartedParam && m.lParam == kUpdateStartedParam)
        return "Skyfetch: an update of every city begins";
    if (m.wParam == kUpdateEndedParam && m.lParam == kUpdateEndedParam)
        return "Skyfetch: the update of every city has ended";
    if (m.lParam == kReplyNoSlot)
        return "Skyfetch: update " + std::to_string(m.wParam) + " done, no reply slot";
    // lParam carries outcome and slot in one number, a base plus the slot. Trying each slot in
    // turn means that a value outside both ranges matches nothing and ends as unknown.
    for (int slot = kReplySlotFirst; slot <= kReplySlotLast; ++slot) {
        if (m.lParam == kReplyWrittenBase + slot)
            return "Skyfetch: update " + std::to_string(m.wParam) + " wrote its forecast (reply slot " +
                   std::to_string(slot) + ")";
        if (m.lParam == kReplyFailedBase + slot)
            return "Skyfetch: update " + std::to_string(m.wParam) + " failed (reply slot " + std::to_string(slot) +
                   ")";
    }
    return "Skyfetch's update message (unknown values)";
}

std::string ContactReply(const Logged& m) {
    // wParam alone decides here; lParam is not looked at. The casts bring the contract's constants
    // to the type of the switch.
    switch (m.wParam) {
    case static_cast<long long>(kContactReplyFetched):
        return "Facefetch: the picture is written, its path in ContactParam";
    case static_cast<long long>(kContactReplyNoContact):
        return "Facefetch: no contact matched";
    case static_cast<long long>(kContactReplyNoPicture):
        return "Facefetch: the contact has no picture";
    case static_cast<long long>(kContactReplyStored):
        return "Facefetch: the picture is stored";
    case static_cast<long long>(kContactReplyStoreFailed):
        return "Facefetch: the picture could not be stored";
    default:
        return "Facefetch's message (unknown values)";
    }
}

// A mode without a word is shown as its number, so 7 reads "7" and is not lost.
std::string SoundMode(long long mode) {
    switch (mode) {
    case 0:
        return "normal";
    case 1:
        return "vibration";
    case 2:
        return "silent";
    default:
        return std::to_string(mode);
    }
}

} // namespace

std::string MessageMeaning(std::string_view line) {
    const auto m = ReadLine(line);
    if (!m)
        return {};
    if (m->receiver == "lumidesk") {
        if (m->message == kProfileResultMessage)
            return ProfileReply(*m);
        if (m->message == kWeatherUpdateMessage)
            return WeatherReply(*m);
        if (m->message == kContactPictureMessage)
            return ContactReply(*m);
    }
    // This message counts only with its code in wParam; with another code the meaning stays empty.
    // The new mode is in lParam.
    if (m->receiver == "hhtaskbar" && m->message == kTaskbarSoundModeMessage &&
        m->wParam == static_cast<long long>(kTaskbarSoundModeCode))
        return "Profilix: the sound mode is now " + SoundMode(m->lParam);
    return {};
}

} // namespace travona
