// PlaySound on the device: a wave file plays and is recorded with its device path and time, and
// `status` shows it last; a file that is missing or no wave file plays nothing and answers FALSE; a
// sound played to the end holds its caller for its length on the device clock; stopping it frees the
// player for a sound that must not interrupt another.

#include "platform/kernel/CodePage.h"
#include "platform/services/sound/PlaySound.h"
#include "platform/services/sound/SoundPlayer.h"
#include "platform/user/WindowLock.h"
#include "tests/common/DeviceFixture.h"

#include <mutex>

namespace travona::testing {
namespace {

constexpr ce::DWORD kFile = ce::SND_FILENAME;
// Without SND_ASYNC the call returns only when the sound has ended; with it the call returns while
// the sound plays.
constexpr ce::DWORD kAsyncFile = ce::SND_FILENAME | ce::SND_ASYNC;
constexpr ce::DWORD kAsyncFileQuiet = ce::SND_FILENAME | ce::SND_ASYNC | ce::SND_NODEFAULT;

// A mono, 8-bit, 8000 Hz wave: 8000 bytes play for one second.
std::string Wave(std::uint32_t dataBytes, const char* form = "WAVE", std::uint32_t bytesPerSecond = 8000) {
    // Writes a number with its lowest byte first, as RIFF wants it: 8000 is 0x1F40 and becomes 40
    // 1F 00 00.
    auto little = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    // The 16 bytes of the format chunk: PCM, one channel, 8000 samples a second, the byte rate,
    // one byte a sample frame, 8 bits. The byte rate is passed in separately so that a test can
    // set it to zero.
    std::string fmt = little(1, 2) + little(1, 2) + little(8000, 4) + little(bytesPerSecond, 4) + little(1, 2) +
                      little(8, 2);
    // The LIST chunk before the data is there to be skipped. Its size is odd, 3, so a padding byte
    // follows that the size does not count; a reader that forgets it looks for "data" one byte too
    // early. The zero byte is built by count because "\0" as a literal would append nothing.
    std::string body = std::string(form) + "fmt " + little(16, 4) + fmt + "LIST" + little(3, 4) + "abc" +
                       std::string(1, '\0') + "data" + little(dataBytes, 4) + std::string(dataBytes, '\x80');
    // The RIFF size leaves out its own first eight bytes. Wave(4000) gives 4 + 24 + 12 + 4008 =
    // 4048.
    return "RIFF" + little(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// The probe plays "FLAGS|NAME" for each part of its command line between ";"; an empty name is the
// null name.
class PlaySoundTest : public DeviceFixture {
protected:
    void RegisterTestImages(ce::Device& device) override {
        device.RegisterImage(u"soundprobe", [this](ce::HINSTANCE, const std::u16string& args, int) {
            std::string line = ce::WideToUtf8(args);
            while (!line.empty()) {
                const std::string call = line.substr(0, line.find(';'));
                // Takes the call and its ";" off the line. The last call has no ";" after it, so
                // the length is capped at what is left and the loop ends on an empty line.
                line.erase(0, std::min(line.size(), call.size() + 1));
                const auto bar = call.find('|');
                const auto flags = static_cast<ce::DWORD>(std::stoul(call.substr(0, bar), nullptr, 0));
                const std::u16string name = ce::Utf8ToWide(call.substr(bar + 1));
                const ce::BOOL played = ce::PlaySound(name.empty() ? nullptr : name.c_str(), ce::HMODULE{}, flags);
                // Taken only after PlaySound has returned, so a sound that is played to its end
                // does not hold the lock meanwhile.
                std::lock_guard guard(m_lock);
                m_results.push_back(played);
            }
            return 0;
        });
    }

    std::vector<ce::BOOL> Play(const std::string& calls) {
        InstallImage(u"\\Windows\\SoundProbe.exe", "soundprobe");
        {
            // The lock is let go before the probe starts; the probe needs it to store its results,
            // and Play would otherwise wait for a program that waits for Play.
            std::lock_guard guard(m_lock);
            m_results.clear();
        }
        auto process = Start(u"\\Windows\\SoundProbe.exe", ce::Utf8ToWide(calls));
        EXPECT_TRUE(WaitExit(*process));
        std::lock_guard guard(m_lock);
        return m_results;
    }

    std::size_t Beeps() { return ce::WindowLock(device())->beeps.size(); }

    std::mutex m_lock;
    std::vector<ce::BOOL> m_results;
};

TEST_F(PlaySoundTest, AWaveFilePlaysAndIsRecordedWithItsPathAndTime) {
    WriteFile(u"\\Program Files\\Travona\\Sound\\Warn.wav", Wave(4000));
    EXPECT_EQ(Console("status").find("sound "), std::string::npos) << "no line before the first sound";
    // Moves the clock on after the phone has started, so a start time that was left at an earlier
    // reading would not match.
    Advance(1500);
    const auto started = device().clock().Ticks();
    EXPECT_EQ(Play(std::to_string(kAsyncFile) + "|\\program files\\travona\\SOUND\\warn.WAV"),
              std::vector<ce::BOOL>{ce::TRUE});
    const auto last = device().service<ce::SoundPlayer>().last();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->path, u"\\Program Files\\Travona\\Sound\\Warn.wav") << "the path as the file system has it";
    EXPECT_EQ(last->started, started);
    // 4000 bytes at 8000 a second last 500 ms.
    EXPECT_EQ(last->length_ms, 500u);
    const std::string status = Console("status");
    EXPECT_TRUE(status.ends_with("\nac off\nsound \\Program Files\\Travona\\Sound\\Warn.wav\n")) << status;
}

struct RefusedCase {
    const char* what;
    std::string bytes; // empty: no file at all
    ce::DWORD flags;
    bool beeps;
};

TEST_F(PlaySoundTest, WhatIsNoWaveFilePlaysNothingAndAnswersFalse) {
    // Each case fails at a different point. The byte rate of zero leaves no length to work out,
    // and the cut at 30 bytes falls inside the format chunk, whose 16 bytes begin at offset 20.
    const std::vector<RefusedCase> cases = {
        {"missing", "", kAsyncFile, true},
        {"missing, no default", "", kAsyncFileQuiet, false},
        {"text", "error = beep.wav\r\n", kAsyncFileQuiet, false},
        {"another RIFF form", Wave(100, "AVI "), kAsyncFile, true},
        {"no byte rate", Wave(100, "WAVE", 0), kAsyncFileQuiet, false},
        {"cut in its header", Wave(100).substr(0, 30), kAsyncFileQuiet, false},
        {"empty", std::string(), kAsyncFileQuiet, false},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = u"\\My Documents\\" + ce::Utf8ToWide(c.what) + u".wav";
        // "missing" and "empty" both have no bytes; only the name "empty" makes the file exist, so
        // renaming that case would turn it into another missing file.
        if (!c.bytes.empty() || std::string_view(c.what) == "empty")
            WriteFile(path, c.bytes);
        // The beeps add up over all cases, so each case counts only its own.
        const std::size_t beepsBefore = Beeps();
        EXPECT_EQ(Play(std::to_string(c.flags) + "|" + ce::WideToUtf8(path)), std::vector<ce::BOOL>{ce::FALSE});
        EXPECT_EQ(Beeps() - beepsBefore, c.beeps ? 1u : 0u) << "the default sound only without SND_NODEFAULT";
    }
    EXPECT_FALSE(device().service<ce::SoundPlayer>().last());
    EXPECT_EQ(Console("status").find("sound "), std::string::npos);
}

TEST_F(PlaySoundTest, ASoundPlayedToTheEndHoldsItsCallerForItsLengthOnTheDeviceClock) {
    WriteFile(u"\\Windows\\Second.wav", Wave(8000));
    InstallImage(u"\\Windows\\SoundProbe.exe", "soundprobe");
    // Started directly because Play waits for the program to exit, and this one cannot exit until
    // the test moves the clock.
    auto process = Start(u"\\Windows\\SoundProbe.exe", ce::Utf8ToWide(std::to_string(kFile) + "|Second.wav"));
    // The probe must be inside PlaySound before the clock moves, or the 999 ms would not count
    // from the start of the sound.
    Idle();
    Advance(999);
    EXPECT_FALSE(WaitExit(*process, std::chrono::milliseconds(0))) << "a bare name is found in \\Windows";
    Advance(1);
    EXPECT_TRUE(WaitExit(*process));
}

TEST_F(PlaySoundTest, StoppingTheSoundLetsASoundThatMustNotInterruptPlay) {
    // 80 bytes last only 10 ms, but with SND_LOOP the sound goes on until something stops it, so
    // the player is surely busy when the next call comes.
    WriteFile(u"\\Windows\\Loop.wav", Wave(80));
    WriteFile(u"\\Windows\\Other.wav", Wave(80));
    const std::string loop = std::to_string(kAsyncFile | ce::SND_LOOP) + "|\\Windows\\Loop.wav";
    const std::string polite = std::to_string(kAsyncFile | ce::SND_NOSTOP) + "|\\Windows\\Other.wav";
    // The loop starts, the polite sound is refused because the player is busy, the null name stops
    // the loop, and the same polite sound then plays.
    EXPECT_EQ(Play(loop + ";" + polite + ";0|;" + polite),
              (std::vector<ce::BOOL>{ce::TRUE, ce::FALSE, ce::TRUE, ce::TRUE}));
    EXPECT_EQ(device().service<ce::SoundPlayer>().last()->path, u"\\Windows\\Other.wav");
    // The same with SND_PURGE as the stop. The loop itself lacks SND_NOSTOP, so it may take the
    // player even if Other.wav from the calls before is still playing.
    EXPECT_EQ(Play(loop + ";" + std::to_string(ce::SND_PURGE) + "|\\Windows\\Loop.wav;" + polite),
              (std::vector<ce::BOOL>{ce::TRUE, ce::TRUE, ce::TRUE}));
}

} // namespace
} // namespace travona::testing
