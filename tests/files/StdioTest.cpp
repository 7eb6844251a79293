/*
 * Checks the device's C stream functions by comparing what a program reads and writes with the
 * bytes in the host file. Each test opens device paths on a device that lives in a scratch root,
 * with the test's own thread attached so that it can make the calls directly. Host files are
 * planted with Put and read back with Host, mostly after the stream has been closed, because
 * written data may still be held in the stream until then.
 */
#include "platform/kernel/Stdio.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "tests/files/ScratchRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using travona::testing::ScratchRoot;

// A device on a scratch root, with the test's thread attached to it.
class StdioTest : public ::testing::Test {
  protected:
    std::string Host(const std::string& relative) const { return ScratchRoot::Read(root.files() / relative); }

    // Reads the whole stream with fgets and the given limit, one string per call.
    static std::vector<std::string> Lines(ce::FILE* f, int limit) {
        // The limit counts the closing zero, so one call yields at most limit minus one
        // characters, and the buffer needs exactly limit bytes. The loop ends at the null that
        // fgets returns when nothing is left.
        std::vector<std::string> lines;
        std::vector<char> buffer(static_cast<std::size_t>(limit));
        while (ce::fgets(buffer.data(), limit, f))
            lines.emplace_back(buffer.data());
        return lines;
    }

    // The order matters: the device is built on the root's path and the scope on the device.
    // Destruction runs backwards, so the thread detaches first and the folder goes last.
    ScratchRoot root;
    ce::Device device{ce::Device::Options{root.path(), ce::ClockMode::Manual, std::nullopt}};
    ce::Device::HostScope scope{device};
};

// Writing puts a carriage return before each line feed, even if one is already there, so two\r\n
// becomes two\r\r\n. Reading joins only the pair; a lone carriage return stays, also at the very
// end of the file.
TEST_F(StdioTest, TextModeTranslatesLineEndsBothWays) {
    ce::FILE* out = ce::_wfopen(u"\\log.txt", u"wt");
    ASSERT_NE(out, nullptr);
    ce::fputs("one\ntwo\r\nlone\rcr\n", out);
    ASSERT_EQ(ce::fclose(out), 0);
    EXPECT_EQ(Host("log.txt"), "one\r\ntwo\r\r\nlone\rcr\r\n");

    root.Put("in.txt", "a\r\nb\rc\r\n\r\nlast\r");
    for (const char16_t* mode : {u"rt", u"r"}) { // text is the default
        ce::FILE* in = ce::_wfopen(u"\\IN.TXT", mode);
        ASSERT_NE(in, nullptr);
        char buffer[64] = {};
        // More bytes are asked for than the file holds, so this single read runs into the end and
        // sets the end-of-file flag.
        const std::size_t n = ce::fread(buffer, 1, sizeof buffer, in);
        EXPECT_EQ(std::string(buffer, n), "a\nb\rc\n\nlast\r");
        EXPECT_TRUE(ce::feof(in));
        ce::fclose(in);
    }
}

TEST_F(StdioTest, BinaryModeLeavesBytesAlone) {
    // The length is given because the text contains a zero byte, at which a plain string
    // constructor would stop.
    const std::string bytes("a\r\nb\n\r\0\xFF", 8);
    ce::FILE* out = ce::_wfopen(u"\\data.bin", u"wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(ce::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    ce::fclose(out);
    EXPECT_EQ(Host("data.bin"), bytes);

    ce::FILE* in = ce::_wfopen(u"\\data.bin", u"rb");
    ASSERT_NE(in, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(ce::fread(buffer, 1, sizeof buffer, in), bytes.size());
    EXPECT_EQ(std::string(buffer, bytes.size()), bytes);
    ce::fclose(in);
}

// With a limit of 256 the 300 characters come back as 255 and then 45 with the line feed. The two
// further lines make four strings, and the last has no line feed because the file has none.
TEST_F(StdioTest, FgetsSplitsALongLineAtTheLimitAndKeepsTheLineEnd) {
    const std::string longLine(300, 'x');
    root.Put("Sound/Sound.inf", longLine + "\r\nshort\r\nend");
    ce::FILE* in = ce::_wfopen(u"\\Sound\\Sound.inf", u"rt");
    ASSERT_NE(in, nullptr);
    const auto lines = Lines(in, 256); // a 255-byte line read
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(255, 'x'));
    EXPECT_EQ(lines[1], std::string(45, 'x') + "\n");
    EXPECT_EQ(lines[2], "short\n");
    EXPECT_EQ(lines[3], "end");
    EXPECT_TRUE(ce::feof(in));
    ce::fclose(in);

    // A limit that ends exactly before the line feed leaves the line feed for the next read.
    root.Put("exact.txt", "abc\r\n");
    in = ce::_wfopen(u"\\exact.txt", u"r");
    EXPECT_EQ(Lines(in, 4), (std::vector<std::string>{"abc", "\n"}));
    ce::fclose(in);
}

// Each round opens the file anew and moves to the start, yet the text lands after what is there.
// The result also shows the line feeds translated in append mode.
TEST_F(StdioTest, AppendAddsToTheEndAndNeverTruncates) {
    root.Put("log.txt", "first\r\n");
    for (int i = 0; i < 2; ++i) {
        ce::FILE* log = ce::_wfopen(u"\\LOG.TXT", u"at");
        ASSERT_NE(log, nullptr);
        ce::fseek(log, 0, SEEK_SET); // appending ignores the position
        ce::fprintf(log, "OnUnreadSMS:%d\n", i);
        ce::fclose(log);
    }
    EXPECT_EQ(Host("log.txt"), "first\r\nOnUnreadSMS:0\r\nOnUnreadSMS:1\r\n");
}

// Traces one shared position: reading two bytes moves it to 2, writing AB fills 2 and 3 and moves
// it to 4, and one before the end is the 9. Standard C wants a seek between reading and writing,
// but here the write follows the read directly and must still land correctly.
TEST_F(StdioTest, UpdateModeReadsAndWritesAtOnePosition) {
    root.Put("rec.dat", "0123456789");
    ce::FILE* f = ce::_wfopen(u"\\rec.dat", u"r+b");
    ASSERT_NE(f, nullptr);
    char two[2];
    ASSERT_EQ(ce::fread(two, 1, 2, f), 2u);
    EXPECT_EQ(ce::ftell(f), 2);
    ce::fwrite("AB", 1, 2, f); // lands at 2, although the read buffered the whole file
    EXPECT_EQ(ce::ftell(f), 4);
    ASSERT_EQ(ce::fseek(f, -1, SEEK_END), 0);
    EXPECT_EQ(ce::fgetc(f), '9');
    EXPECT_EQ(ce::fgetc(f), EOF);
    EXPECT_TRUE(ce::feof(f));
    // Rewinding also clears the end-of-file flag that the failed read has just set.
    ce::rewind(f);
    EXPECT_FALSE(ce::feof(f));
    ce::fclose(f);
    EXPECT_EQ(Host("rec.dat"), "01AB456789");
}

// A failed open returns null and creates nothing outside the root. Mode strings that mix r with w,
// or b with t, are refused, and so is a folder.
TEST_F(StdioTest, OpeningFailsSoundly) {
    EXPECT_EQ(ce::_wfopen(u"\\missing.txt", u"r"), nullptr);
    EXPECT_EQ(ce::GetLastError(), ce::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ce::_wfopen(u"\\..\\escape.txt", u"w"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(root.path() / "escape.txt"));
    EXPECT_EQ(ce::_wfopen(u"\\x.txt", u"rw"), nullptr);
    EXPECT_EQ(ce::_wfopen(u"\\x.txt", u"wbt"), nullptr);
    std::filesystem::create_directories(root.files() / "Windows");
    EXPECT_EQ(ce::_wfopen(u"\\Windows", u"r"), nullptr);

    ce::FILE* reader = ce::_wfopen(u"\\new.txt", u"w+");
    ASSERT_NE(reader, nullptr);
    ce::fclose(reader);
    EXPECT_EQ(ce::fclose(reader), EOF); // a stream closed twice is refused, not followed
    EXPECT_EQ(ce::fgets(nullptr, 10, reader), nullptr);
}

// The byte C9 becomes a capital É through the code page, and the caseless lookup then finds the
// small é stored on the host as UTF-8.
TEST_F(StdioTest, TheAnsiPathIsConvertedFromTheCodePage) {
    root.Put("\xC3\xA9t\xC3\xA9.txt", "summer");      // "été.txt" on the host
    ce::FILE* f = ce::fopen("\\\xC9T\xC9.TXT", "rb"); // "ÉTÉ.TXT" in code page 1252
    ASSERT_NE(f, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(ce::fgets(buffer, sizeof buffer, f), buffer);
    EXPECT_STREQ(buffer, "summer");
    ce::fclose(f);
}

TEST_F(StdioTest, AProcessThatEndsWithoutClosingLosesNoData) {
    // The image is registered before the process starts, and the planted leaky.exe names it in its
    // text, which ties the device file to this function.
    device.RegisterImage(u"leaky", [](ce::HINSTANCE, const std::u16string&, int) {
        ce::FILE* f = ce::_wfopen(u"\\leaky.txt", u"wt");
        ce::fputs("written\n", f);
        return 0; // never closed
    });
    root.Put("leaky.exe", "TRAVONA-IMAGE leaky\r\n");
    auto process = device.StartProcess(u"\\leaky.exe", u"");
    ASSERT_TRUE(process);
    // The stream counts as orphaned only once its process has ended, so the wait must come before
    // the next open.
    ASSERT_TRUE(device.WaitProcessExit(*process, std::chrono::seconds(30)));

    // The next stream that opens closes the orphan, which writes out what it held.
    ce::FILE* other = ce::_wfopen(u"\\other.txt", u"w");
    ASSERT_NE(other, nullptr);
    ce::fclose(other);
    EXPECT_EQ(Host("leaky.txt"), "written\r\n");
}

} // namespace
