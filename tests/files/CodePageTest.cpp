/*
 * Checks the conversions between byte strings and UTF-16: round trips through single-byte code
 * pages and UTF-8, how lengths are counted, what replaces a character that does not fit, and which
 * page counts as the ANSI one. Tests that read the last error or change the device's settings use
 * a fixture that enters a device; the others run without one.
 */
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "tests/files/ScratchRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using travona::testing::ScratchRoot;

struct UpperHalf {
    ce::UINT code_page;
    char16_t first; // what byte 0xC0 becomes; the next 63 bytes follow in order
};

class CodePageUpperHalf : public ::testing::TestWithParam<UpperHalf> {};

TEST_P(CodePageUpperHalf, EveryByteFromC0ToFFRoundTrips) {
    const auto [codePage, first] = GetParam();
    for (int byte = 0xC0; byte <= 0xFF; ++byte) {
        const char in = static_cast<char>(byte);
        ce::WCHAR wide = 0;
        ASSERT_EQ(ce::MultiByteToWideChar(codePage, 0, &in, 1, &wide, 1), 1);
        // The range maps to consecutive characters in both pages, so one start value is enough: in
        // 1251, byte 0xFF gives 0x0410 + 0x3F = 0x044F.
        EXPECT_EQ(wide, static_cast<char16_t>(first + (byte - 0xC0))) << byte;

        char out = 0;
        // Starts as TRUE so that the call has to clear it; a flag left untouched would fail below.
        ce::BOOL usedDefault = ce::TRUE;
        ASSERT_EQ(ce::WideCharToMultiByte(codePage, 0, &wide, 1, &out, 1, nullptr, &usedDefault), 1);
        EXPECT_EQ(static_cast<unsigned char>(out), byte);
        EXPECT_EQ(usedDefault, ce::FALSE);
    }
}

INSTANTIATE_TEST_SUITE_P(WesternAndCyrillic, CodePageUpperHalf,
                         ::testing::Values(UpperHalf{1252, 0x00C0}, UpperHalf{1251, 0x0410}));

TEST(CodePage, UnmappableCharactersBecomeTheDefaultChar) {
    const std::u16string text = u"a\u0416b\U0001F600";
    char out[8] = {};
    ce::BOOL usedDefault = ce::FALSE;
    // Five UTF-16 units go in and four bytes come out.
    ASSERT_EQ(ce::WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), out, sizeof out,
                                      nullptr, &usedDefault),
              4); // the surrogate pair is one character
    EXPECT_EQ(std::string(out, 4), "a?b?");
    EXPECT_EQ(usedDefault, ce::TRUE);

    // A length of 2 stops after the Cyrillic letter, and the caller's "#" takes the place of the
    // usual question mark.
    ASSERT_EQ(ce::WideCharToMultiByte(1252, 0, text.data(), 2, out, sizeof out, "#", nullptr), 2);
    EXPECT_EQ(std::string(out, 2), "a#");
}

// The error codes are the calling device thread's, so these run inside a device.
class CodePageOnDevice : public ::testing::Test {
  protected:
    // The order of these members matters: the device is built on the folder and the scope on the
    // device, and they are destroyed in reverse.
    ScratchRoot root;
    ce::Device device{ce::Device::Options{root.path(), ce::ClockMode::Manual, std::nullopt}};
    ce::Device::HostScope scope{device};
};

TEST_F(CodePageOnDevice, LengthsCountAsThePlatformDoes) {
    // -1 takes the NUL along, and the count includes it.
    EXPECT_EQ(ce::MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);
    // Filled with x so that the terminating NUL has to come from the call.
    ce::WCHAR wide[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(ce::MultiByteToWideChar(1252, 0, "abc", -1, wide, 4), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(ce::MultiByteToWideChar(1252, 0, "abc", 3, wide, 4), 3);

    // Three places are too few once the NUL counts, so the call fails rather than cutting the text
    // short.
    EXPECT_EQ(ce::MultiByteToWideChar(1252, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_INSUFFICIENT_BUFFER);
    // A length of 0 is an error, not an empty text.
    EXPECT_EQ(ce::MultiByteToWideChar(1252, 0, "abc", 0, wide, 4), 0);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_INVALID_PARAMETER);

    EXPECT_EQ(ce::WideCharToMultiByte(1252, 0, u"\u00E9t\u00E9", -1, nullptr, 0, nullptr, nullptr), 4);
    char bytes[2] = {};
    EXPECT_EQ(ce::WideCharToMultiByte(1252, 0, u"abc", -1, bytes, 2, nullptr, nullptr), 0);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(CodePageOnDevice, Utf8AndUndefinedBytes) {
    const std::u16string text = u"\u00E9\u0416\U0001F600";
    const std::string utf8 = ce::WideToUtf8(text);
    EXPECT_EQ(utf8, "\xC3\xA9\xD0\x96\xF0\x9F\x98\x80");
    EXPECT_EQ(ce::Utf8ToWide(utf8), text);
    // The literals are split because a hex escape takes in as many hex digits as follow, and b is
    // one.
    EXPECT_EQ(ce::WideToUtf8(u"a\xD800"
                             u"b"),
              "a\xEF\xBF\xBD"
              "b"); // an unpaired surrogate
    EXPECT_EQ(ce::Utf8ToWide("a\xFF"
                             "b"),
              u"a\uFFFD"
              u"b");
    ce::BOOL used = ce::FALSE;
    // For UTF-8 the call refuses a pointer for the default-character flag and returns 0.
    EXPECT_EQ(ce::WideCharToMultiByte(ce::CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used), 0);

    // Bytes that 1252 leaves undefined still survive a round trip, as on the phone.
    EXPECT_EQ(ce::AnsiToWide("\x81\x8D", 1252), u"\u0081\u008D");
    EXPECT_EQ(ce::WideToAnsi(u"\u0081\u008D", 1252), "\x81\x8D");
    EXPECT_EQ(ce::AnsiToWide("\x80", 1252), u"\u20AC");
    ce::WCHAR wide = 0;
    const char undefined = '\x81';
    // With this flag an undefined byte is an error, though the same byte passes through without
    // it.
    EXPECT_EQ(ce::MultiByteToWideChar(1252, ce::MB_ERR_INVALID_CHARS, &undefined, 1, &wide, 1), 0);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePage, WithoutADeviceTheAnsiCodePageIs1252) {
    EXPECT_EQ(ce::GetACP(), 1252u);
    EXPECT_EQ(ce::AnsiToWide("\xC0"), u"\u00C0");
}

TEST_F(CodePageOnDevice, TheAnsiCodePageIsTheDevicesOne) {
    EXPECT_EQ(ce::GetACP(), 1252u);
    // Changed while the device runs; the calls below that name no page follow at once. In 1251
    // there is no é, so it turns into a question mark.
    device.settings().code_page = 1251;
    EXPECT_EQ(ce::AnsiToWide("\xC0\xFF"), u"\u0410\u044F");
    EXPECT_EQ(ce::WideToAnsi(u"\u0410\u00E9"), "\xC0?");
    const char byte = '\xC1';
    ce::WCHAR wide = 0;
    EXPECT_EQ(ce::MultiByteToWideChar(ce::CP_ACP, 0, &byte, 1, &wide, 1), 1);
    EXPECT_EQ(wide, u'\u0411');
    EXPECT_FALSE(ce::IsValidCodePage(99999));
}

} // namespace
