// The sound table's reading of "Sound.inf": keys and file names, what is skipped, the first line of a
// key winning, and lines too long to read.

#include "tasks/SoundTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace taskwarden {
namespace {

TEST(SoundTableTest, KeysFindTheirFileNames) {
    // The six bytes of "error=" and these 300 make a line of 306, past the limit of 255, while 249
    // in the last case make exactly 255. In the split case 250 blanks and five x fill 255 bytes,
    // so "error=split.wav" starts just where a reader that cut long lines into pieces would begin
    // a new one.
    const std::string longName(300, 'w');
    struct Case {
        const char* what;
        // A std::string, since the zero byte case holds 16 bytes with text behind the zero, which
        // a plain C string would lose.
        std::string text;
        const char16_t* key;
        // nullopt means no line counts for the key; an empty name means its first line was read
        // and names no file.
        std::optional<std::u16string> file;
    } cases[] = {
        {"blanks around key, equals and name", "  success\t =  ok.wav  \n", u"success", u"ok.wav"},
        {"case of the key", "WARNING=w.wav\n", u"warning", u"w.wav"},
        {"CR LF line ends", "error=e.wav\r\nsuccess=s.wav\r\n", u"success", u"s.wav"},
        {"the first equals splits", "error=a=b.wav\n", u"error", u"a=b.wav"},
        {"a comment line", "//error=e.wav\n", u"error", std::nullopt},
        {"a line without equals", "error e.wav\nerror=f.wav\n", u"error", u"f.wav"},
        {"the first line of a key wins, even empty", "error = \nerror=e.wav\n", u"error", u""},
        {"a key with more after it", "errors=e.wav\n", u"error", std::nullopt},
        {"a missing last line end", "success=s.wav", u"success", u"s.wav"},
        {"a zero byte ends its line", std::string("error=e.wav\0junk", 16) + "\n", u"error", u"e.wav"},
        {"junk", "\x01\x02=\xff\n====\n\n   \n", u"success", std::nullopt},
        {"a line over 255 bytes is skipped whole", "error=" + longName + "\nerror=e.wav\n", u"error", u"e.wav"},
        {"the rest of a long line is no line of its own", std::string(250, ' ') + "xxxxx" + "error=split.wav\n",
         u"error", std::nullopt},
        {"a line of exactly 255 bytes is read", "error=" + std::string(249, 'x') + "\n", u"error",
         std::u16string(249, u'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundTable::FromText(c.text).Find(c.key), c.file) << c.what;
}

} // namespace
} // namespace taskwarden
