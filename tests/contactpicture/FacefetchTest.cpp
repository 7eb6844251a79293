/*
 * Drives the picture program end to end on an emulated phone: contacts are added through console
 * commands, fetch and store requests go to the program's window, and the outcome is read from the
 * message log, the registry and the exported bitmap. A fetch hands its restriction over in a
 * registry value; on success the same value holds the path of the exported file. A store needs a
 * successful fetch before it, since it applies to the contact found last. In the replies expected
 * here, 2 is a fetched picture, 3 no contact, 4 no usable picture, 5 a stored picture and 6 a
 * store that failed.
 */
#include "device/console/ContactCommands.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/FileApi.h"
#include "platform/registry/ShellRegistry.h"
#include "platform/user/User.h"
#include "shared/ContactContract.h"
#include "shared/TodayItem.h"
#include "tests/common/DeviceFixture.h"

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using travona::testing::DeviceFixture;

// Both the file a fetch exports and the text it leaves in the registry value, so tests compare
// ContactParam() with it as well as reading the file.
constexpr const char16_t* kPictureFile = u"\\Program Files\\Travona\\Contact Image\\temp.bmp";
// The trailing blank is part of the prefix: Replies() cuts it off with the rest, so a log line
// "lumidesk 3007 2 0" compares as "2 0".
constexpr const char* kReply = "lumidesk 3007 ";

// Red, green, blue is the order both encoders below are given. A bitmap stores the reverse, so the
// code that reads or builds one swaps the ends.
struct Rgb {
    ce::BYTE r, g, b;
};

// A PNG of width × height whose pixel (x, y) is colour(x, y).
template <class Colour> std::string MakePng(int width, int height, Colour colour) {
    // Rows go in top to bottom with no padding, which is what a row stride of 0 in the write calls
    // below stands for.
    std::vector<ce::BYTE> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgb c = colour(x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    png_image image{};
    // libpng refuses a png_image whose version field is not set to this constant.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no memory to write to, this call just works out the size; the second call does the
    // writing into a string of that length.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr);
    // The second call puts the number of bytes it wrote into size, so the string is cut to the
    // encoded data.
    bytes.resize(size);
    return bytes;
}

std::string SolidJpeg(int width, int height, Rgb colour) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the output itself and may move it as it
    // grows. The memory belongs to the caller, hence the free at the end.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are chosen from in_color_space, so that is set first; the quality comes
    // afterwards because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<ce::BYTE> row;
    // One row is enough: the picture has a single colour, so the same buffer is handed over for
    // each scanline.
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {colour.r, colour.g, colour.b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last bytes and brings out and size up to date, so the copy is made
    // after it.
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Two pixels each way give tests a second row and column to look at, and rows of 6 bytes that need
// padding to 8 in the exported bitmap.
std::string SolidPng(Rgb colour) {
    return MakePng(2, 2, [colour](int, int) { return colour; });
}

// Widens char by char without decoding, which is right for ASCII such as handle numbers and
// restrictions.
std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Holds the console the tests type into and the helpers that look at the results. The base fixture
// supplies the device, its files and its log.
class FacefetchTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        // The console is built on phone(), so the base set-up has to come first; TearDown goes the
        // other way round.
        m_console = std::make_unique<travona::Console>(phone());
        travona::RegisterContactCommands(*m_console);
    }
    void TearDown() override {
        m_console.reset();
        DeviceFixture::TearDown();
    }

    // A line that does not split fails the test but is still run, as an empty command, so the
    // empty optional is not dereferenced.
    travona::ConsoleResult Run(const std::string& line) {
        auto words = travona::Console::SplitLine(line);
        EXPECT_TRUE(words) << line;
        return m_console->Execute(words.value_or(travona::Console::Args{}));
    }
    // Checks that the command itself was accepted, not that the program could serve it: a fetch
    // answered with "3 0" passes here too. Idle() then lets the messages run their course, so
    // callers can look at the replies at once. A failed assertion leaves this helper, not the
    // calling test.
    void Must(const std::string& line) {
        auto result = Run(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.text;
        Idle();
    }

    // A contact whose picture is `bytes` (none when empty), through a host file as a person adds it.
    void AddContact(const std::string& fileAs, const std::string& bytes = {}) {
        // Quotes keep a name with blanks, such as Brandt, Ada, in one word. Quotes inside the name
        // are not doubled here, unlike in Quoted().
        std::string line = "contact add \"" + fileAs + "\"";
        if (!bytes.empty()) {
            // The counter gives each picture its own host file, so a second contact does not
            // overwrite the first one's source.
            auto host = root() / ("picture-" + std::to_string(m_pictures++));
            // The unnamed stream closes at the end of this statement, so the file is complete
            // before the command reads it. Binary mode keeps the picture's bytes from being
            // translated as line ends.
            std::ofstream(host, std::ios::binary) << bytes;
            line += " \"" + host.string() + "\"";
        }
        Must(line);
    }

    // A restriction written for a script line: inside quotes, quotes doubled.
    static std::string Quoted(const std::string& text) {
        // For example [FileAs] = "Ada" becomes "[FileAs] = ""Ada""", which SplitLine is to give
        // back as one word with single quotes.
        std::string out = "\"";
        for (char c : text)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    }
    void Fetch(const std::string& restriction) { Must("today fetch " + Quoted(restriction)); }

    // Reads the log from its start and clears nothing, so a test compares the whole sequence of
    // replies, in order, not just the latest one. Searching with rfind from position 0 matches the
    // prefix at the start of a line and nowhere else.
    std::vector<std::string> Replies() {
        std::vector<std::string> replies;
        for (const std::string& line : Messages())
            if (line.rfind(kReply, 0) == 0)
                replies.push_back(line.substr(std::char_traits<char>::length(kReply)));
        return replies;
    }

    // A value that does not exist reads as an empty string. After a failed fetch it still holds
    // the restriction, which is how tests tell that nothing was exported.
    std::u16string ContactParam() {
        return RegString(ce::HKEY_CURRENT_USER, travona::kContactParamKey, travona::kContactParamValue)
            .value_or(u"");
    }

    // The program counts as running while its window exists. The scope lets the test's own thread
    // make calls on the device; window class and title share one name.
    bool FacefetchRunning() {
        ce::Device::HostScope scope(device());
        return static_cast<bool>(
            ce::FindWindow(travona::kFacefetchWindowName, travona::kFacefetchWindowName));
    }
    // The window the program answers to. Its number is what the program takes on its command line.
    ce::HWND TodayItem() {
        ce::Device::HostScope scope(device());
        return travona::FindTodayItem();
    }

    // The colour of the exported picture at (x, y), read from the file's bottom-up rows.
    Rgb ExportedPixel(int x, int y) {
        std::string file = ReadFile(kPictureFile);
        // 54 bytes are the two headers, 14 for the file and 40 for the picture, ahead of the first
        // pixel.
        EXPECT_GE(file.size(), 54u);
        // Puts a little-endian number together. The cast to unsigned char comes first, or a byte
        // above 0x7F could be widened with its sign and spoil the upper bits.
        auto u32 = [&](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(file[at])) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 1])) << 8 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 2])) << 16 |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(file[at + 3])) << 24;
        };
        const std::uint32_t width = u32(18), height = u32(22);
        // Rows are rounded up to a multiple of 4 bytes: a width of 2 gives (6 + 3) / 4 * 4 = 8, a
        // width of 13 gives 40.
        const std::size_t stride = (width * 3 + 3) / 4 * 4;
        // The last row comes first in the file. In a 2 × 2 picture, (0, 0) lies at 54 + 1 * 8 = 62
        // and (1, 1) at 54 + 0 + 3 = 57.
        const std::size_t at =
            54 + (height - 1 - static_cast<std::uint32_t>(y)) * stride + static_cast<std::size_t>(x) * 3;
        // ASSERT_LT cannot be used in a function that returns a value, so the failure is noted
        // here and the next lines return black instead of reading past the end.
        EXPECT_LT(at + 2, file.size());
        if (at + 2 >= file.size())
            return {};
        return Rgb{static_cast<ce::BYTE>(file[at + 2]), static_cast<ce::BYTE>(file[at + 1]),
                   static_cast<ce::BYTE>(file[at])};
    }

    std::unique_ptr<travona::Console> m_console;
    int m_pictures = 0;
};

bool operator==(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
// Lets gtest print colours when a comparison fails. The int casts matter, since a BYTE would be
// written as a character.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// Each colour fills one channel, so red and blue swapped on export would show as the wrong
// constant.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

// The restriction matches both contacts. Ada comes first by name and by order of adding, so the
// test does not tell which of the two orders counts.
TEST_F(FacefetchTest, ARestrictionMatchingSeveralContactsTakesTheFirst) {
    AddContact("Brandt, Ada", SolidPng(kRed));
    AddContact("Brandt, Max", SolidPng(kBlue));
    Must("today facefetch");
    ASSERT_TRUE(FacefetchRunning());
    Fetch("[FileAs] <> \"Weber, Eve\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"2 0"}));
    EXPECT_EQ(ContactParam(), kPictureFile);
    EXPECT_EQ(ExportedPixel(1, 1), kRed);
}

TEST_F(FacefetchTest, TwoFetchesWriteTheSameFileTheSecondOverwriting) {
    AddContact("Ada", SolidPng(kRed));
    // A different size from Ada's on purpose: her 2 × 2 export takes 54 + 16 = 70 bytes and this
    // one 66, so a file that was overwritten but not shortened would fail the size check.
    AddContact("Max", MakePng(3, 1, [](int, int) { return kBlue; }));
    Must("today facefetch");
    Fetch("[FileAs] = \"Ada\"");
    ASSERT_EQ(ExportedPixel(0, 0), kRed);
    Fetch("[FileAs] = \"Max\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"2 0", "2 0"}));
    EXPECT_EQ(ContactParam(), kPictureFile);
    EXPECT_EQ(ReadFile(kPictureFile).size(), 54u + 12u); // 3 × 1, one row of 9 bytes padded to 12
    EXPECT_EQ(ExportedPixel(2, 0), kBlue);
}

// The first store has no fetch before it and the second follows a fetch that found nobody; both
// get 6, and the source picture stays where it was.
TEST_F(FacefetchTest, AStoreWithoutASuccessfulFetchAnswers6AndLeavesTheFile) {
    AddContact("Ada", SolidPng(kRed));
    WriteFile(u"\\My Documents\\new.png", SolidPng(kGreen));
    Must("today facefetch");
    Must("today store \"\\My Documents\\new.png\"");
    Fetch("[FileAs] = \"Nobody\"");
    Must("today store \"\\My Documents\\new.png\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"6 0", "3 0", "6 0"}));
    EXPECT_EQ(ReadFile(u"\\My Documents\\new.png"), SolidPng(kGreen));
}

TEST_F(FacefetchTest, A13PixelWidePictureGivesAValidBitmapWithPaddedRowsPixelForPixel) {
    // 13 is a width whose rows need padding. The formula below stays within a byte, with x * 19 up
    // to 228 and y * 80 + 1 up to 161, and gives each pixel its own colour, so a shifted row or
    // column shows.
    constexpr int kWidth = 13, kHeight = 3;
    auto colour = [](int x, int y) {
        return Rgb{static_cast<ce::BYTE>(x * 19), static_cast<ce::BYTE>(y * 80 + 1),
                   static_cast<ce::BYTE>(255 - x)};
    };
    AddContact("Ada", MakePng(kWidth, kHeight, colour));
    Must("today facefetch");
    Fetch("[FileAs] = \"Ada\"");
    ASSERT_EQ(Replies(), (std::vector<std::string>{"2 0"}));

    // 13 × 3 bytes is 39, padded to 40 per row; rows bottom-up in blue, green, red order.
    constexpr std::uint32_t kStride = 40, kPixels = kStride * kHeight;
    std::string expected;
    // Appends the lowest byte first, as bitmap headers store their numbers.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            expected += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    expected += "BM";
    // The file size, 54 + 120 = 174 here, followed by a reserved field and the offset of the
    // pixels. The 40 after that opens the second header with its own length.
    put(54 + kPixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(kWidth, 4);
    put(kHeight, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4); // compression, image size, resolutions, colours used and important
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = colour(x, y);
            expected += static_cast<char>(c.b);
            expected += static_cast<char>(c.g);
            expected += static_cast<char>(c.r);
        }
        // The one padding byte that takes a row from 39 to 40; it has to be zero for the
        // whole-file comparison to hold.
        expected += '\0';
    }
    EXPECT_EQ(ReadFile(kPictureFile), expected);
}

TEST_F(FacefetchTest, AFirstParameterOtherThan0Or1GetsNoReply) {
    AddContact("Ada", SolidPng(kRed));
    Must("today facefetch");
    {
        ce::Device::HostScope scope(device());
        ce::HWND facefetch = ce::FindWindow(travona::kFacefetchWindowName, travona::kFacefetchWindowName);
        ASSERT_TRUE(facefetch);
        // 2, 5 and 6 are numbers the program itself sends as replies, and -1 becomes the largest
        // WPARAM. The fetch at the end shows that such requests leave the program running and able
        // to serve.
        for (ce::WPARAM request : {ce::WPARAM{2}, ce::WPARAM{5}, ce::WPARAM{6}, static_cast<ce::WPARAM>(-1)})
            ce::PostMessage(facefetch, travona::kContactPictureMessage, request, 0);
    }
    Idle();
    EXPECT_TRUE(Replies().empty());
    Fetch("[FileAs] = \"Ada\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"2 0"}));
}

TEST_F(FacefetchTest, StartedWithoutANumberTheProgramEndsWithoutServing) {
    // Text without a leading number, nothing at all, and blanks followed by a letter before the
    // digits. The program still exits with 0 and leaves no window.
    for (const char16_t* commandLine : {u"not-a-number", u"", u"  x12"}) {
        auto process = Start(travona::kFacefetchExePath, commandLine);
        ASSERT_TRUE(process);
        EXPECT_EQ(WaitExit(*process), 0u);
        EXPECT_FALSE(FacefetchRunning());
    }
    EXPECT_TRUE(Replies().empty());
}

TEST_F(FacefetchTest, TheHandleMayCarryBlanksASignAndTrailingText) {
    AddContact("Ada", SolidPng(kRed));
    auto process =
        Start(travona::kFacefetchExePath, u"  +" + Wide(std::to_string(TodayItem().value)) + u"xyz");
    ASSERT_TRUE(process);
    Idle();
    Fetch("[FileAs] = \"Ada\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"2 0"}));
}

TEST_F(FacefetchTest, AStoreReplies5TheFileIsGoneAndTheNextFetchExportsTheNewPicture) {
    AddContact("Ada", SolidPng(kRed));
    WriteFile(u"\\My Documents\\green.png", SolidPng(kGreen));
    Must("today facefetch");
    Fetch("[FileAs] = \"Ada\"");
    ASSERT_EQ(ExportedPixel(0, 0), kRed);
    Must("today store \"\\My Documents\\green.png\"");
    // A successful store takes the source file away, whereas a failed one leaves it in place.
    EXPECT_FALSE(std::filesystem::exists(HostPath(u"\\My Documents\\green.png")));
    Fetch("[FileAs] = \"Ada\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"2 0", "5 0", "2 0"}));
    EXPECT_EQ(ExportedPixel(1, 0), kGreen);

    // The stored picture is in the store itself: it survives a restart of the phone.
    Reboot();
    // After the restart the console is built anew on phone() and its commands registered again;
    // the program has to be started again too.
    m_console = std::make_unique<travona::Console>(phone());
    travona::RegisterContactCommands(*m_console);
    Must("today facefetch");
    // The file from before the restart is green as well, so without removing it a stale export
    // could pass for a new one.
    std::filesystem::remove(HostPath(kPictureFile));
    Fetch("[FileAs] = \"Ada\"");
    EXPECT_EQ(ExportedPixel(0, 1), kGreen);
}

TEST_F(FacefetchTest, AStoreOfAMissingFileAnswers6AndKeepsTheOldPicture) {
    AddContact("Ada", SolidPng(kRed));
    Must("today facefetch");
    Fetch("[FileAs] = \"Ada\"");
    Must("today store \"\\My Documents\\missing.png\"");
    // An empty path is answered like a missing file. Neither failure touches the contact, so the
    // fetch that follows exports red again.
    Must("today store \"\"");
    Fetch("[FileAs] = \"Ada\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"2 0", "6 0", "6 0", "2 0"}));
    EXPECT_EQ(ExportedPixel(0, 0), kRed);
}

TEST_F(FacefetchTest, AContactWithoutAPictureOrWithOneThatDoesNotDecodeAnswers4) {
    AddContact("Plain");
    // Adding the contact succeeds with these bytes; that they are no picture comes out when a
    // fetch tries to decode them.
    AddContact("Broken", "this is no picture");
    Must("today facefetch");
    Fetch("[FileAs] = \"Plain\"");
    EXPECT_EQ(ContactParam(), u"[FileAs] = \"Plain\""); // unchanged
    Fetch("[FileAs] = \"Broken\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"4 0", "4 0"}));
    EXPECT_FALSE(std::filesystem::exists(HostPath(kPictureFile)));
}

TEST_F(FacefetchTest, AHostileRestrictionFindsNothingAndChangesNothing) {
    AddContact("Ada", SolidPng(kRed));
    AddContact("Max", SolidPng(kBlue));
    Must("today facefetch");
    // Text that would change the meaning of a query if it were pasted in, along with an unknown
    // field and an unfinished one. The entry with doubled quotes is a single long name that no
    // contact has. All eight get 3, the reply for no contact found.
    const std::string hostile[] = {
        "[FileAs] = \"x\" OR 1=1",
        "[FileAs] = \"x\"; DELETE FROM items; --",
        "[FileAs] = 'x' OR '1'='1'",
        "[FileAs] = \"x\"\" OR \"\"1\"\"=\"\"1\"",
        "\"; DROP TABLE items; --",
        "[FileAs] = \"\" UNION SELECT oid FROM pictures",
        "[oid] <> \"0\"",
        "[FileAs",
    };
    for (const std::string& restriction : hostile)
        Fetch(restriction);
    EXPECT_EQ(Replies(), std::vector<std::string>(std::size(hostile), "3 0"));
    // The last restriction is still in the registry value, so none of the failed fetches put a
    // path there.
    EXPECT_EQ(Wide(std::string(hostile[std::size(hostile) - 1])), ContactParam());
    // Fetching Max and Ada afterwards shows that both contacts and their pictures are still there.
    Fetch("[FileAs] = \"Max\"");
    EXPECT_EQ(Replies().back(), "2 0");
    EXPECT_EQ(ExportedPixel(0, 0), kBlue);
    Fetch("[FileAs] = \"Ada\"");
    EXPECT_EQ(ExportedPixel(0, 0), kRed);
}

TEST_F(FacefetchTest, JpegAndBitmapPicturesExportToo) {
    // A bitmap picture of 2 × 1: blue then red, bottom-up with its row padded to 8 bytes.
    std::string bmp = "BM";
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // 62 is the header length of 54 plus one row of 8 bytes.
    put(62, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(2, 4);
    put(1, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    // The length is given because the text contains zero bytes, and a plain literal would end at
    // the first of them. The first three bytes are blue, the next three red, the last two padding.
    bmp += std::string("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8);
    AddContact("Bitmap", bmp);
    AddContact("Photo", SolidJpeg(5, 4, Rgb{200, 100, 50}));
    Must("today facefetch");
    Fetch("[FileAs] = \"Bitmap\"");
    EXPECT_EQ(ExportedPixel(0, 0), kBlue);
    EXPECT_EQ(ExportedPixel(1, 0), kRed);
    Fetch("[FileAs] = \"Photo\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"2 0", "2 0"}));
    EXPECT_EQ(ReadFile(kPictureFile).size(), 54u + 4u * 16u); // 5 × 3 bytes padded to 16, 4 rows
    const Rgb photo = ExportedPixel(2, 2);
    // JPEG is lossy, so the channels are compared within 4 rather than exactly.
    EXPECT_NEAR(photo.r, 200, 4);
    EXPECT_NEAR(photo.g, 100, 4);
    EXPECT_NEAR(photo.b, 50, 4);
}

// Sends the requests directly, past the console, to see the window procedure's own result next to
// the reply it posts.
TEST_F(FacefetchTest, TheProcedureAnswers1WhenServedAnd0OtherwiseAndPostsTheReplyAnyway) {
    AddContact("Ada", SolidPng(kRed));
    Must("today facefetch");
    ce::LRESULT found = 0, missing = 0, stored = 0;
    {
        ce::Device::HostScope scope(device());
        ce::HWND facefetch = ce::FindWindow(travona::kFacefetchWindowName, travona::kFacefetchWindowName);
        ASSERT_TRUE(facefetch);
        // The restriction has to be in the registry before the message goes out, since the message
        // carries no text. It is replaced before the last request, as the failed fetch leaves it
        // standing.
        ce::RegistrySetString(ce::HKEY_CURRENT_USER, travona::kContactParamKey, travona::kContactParamValue,
                              u"[FileAs] = \"Nobody\"");
        missing =
            ce::SendMessage(facefetch, travona::kContactPictureMessage, travona::kContactRequestFetch, 0);
        stored =
            ce::SendMessage(facefetch, travona::kContactPictureMessage, travona::kContactRequestStore, 0);
        ce::RegistrySetString(ce::HKEY_CURRENT_USER, travona::kContactParamKey, travona::kContactParamValue,
                              u"[FileAs] = \"Ada\"");
        found = ce::SendMessage(facefetch, travona::kContactPictureMessage, travona::kContactRequestFetch, 0);
    }
    // SendMessage returns with the result, while the replies are posted and reach the log once the
    // device has run.
    Idle();
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Replies(), (std::vector<std::string>{"3 0", "6 0", "2 0"}));
}

TEST_F(FacefetchTest, ASecondStartOnlyBringsTheFirstForwardAndCloseEndsIt) {
    AddContact("Ada", SolidPng(kRed));
    Must("today facefetch");
    // Had the second start taken over with 12345 as its requester, the reply to the next fetch
    // would not reach the Today item.
    auto second = Start(travona::kFacefetchExePath, u"12345");
    ASSERT_TRUE(second);
    EXPECT_EQ(WaitExit(*second), 0u);
    Fetch("[FileAs] = \"Ada\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"2 0"})); // still to the first requester

    // Taken before the window closes, so that the test holds the process and can wait for its exit
    // code.
    std::shared_ptr<ce::Process> first;
    for (auto& process : device().Processes())
        if (process->exe_name() == u"Facefetch.exe")
            first = process;
    ASSERT_TRUE(first);
    {
        ce::Device::HostScope scope(device());
        ce::PostMessage(ce::FindWindow(travona::kFacefetchWindowName, travona::kFacefetchWindowName),
                        ce::WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(WaitExit(*first), 0u);
    EXPECT_FALSE(FacefetchRunning());
}

TEST_F(FacefetchTest, AProgramFolderTooLongForThePicturePathAnswers4AndWritesNothing) {
    // The folder fits a path, but with "Contact Image\temp.bmp" after it the picture path would not.
    const std::u16string folder = u"\\" + std::u16string(240, u'f');
    {
        ce::Device::HostScope scope(device());
        ASSERT_TRUE(ce::CreateDirectory(folder.c_str(), nullptr));
    }
    InstallImage(folder + u"\\Facefetch.exe", "facefetch");
    AddContact("Ada", SolidPng(kRed));
    // Started directly from the long folder, so the test passes the Today item's number itself.
    auto process = Start(folder + u"\\Facefetch.exe", Wide(std::to_string(TodayItem().value)));
    ASSERT_TRUE(process);
    Idle();
    Fetch("[FileAs] = \"Ada\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"4 0"}));
    EXPECT_EQ(ContactParam(), u"[FileAs] = \"Ada\"");
    // Not even the picture folder is created: the length is found out before anything is written.
    EXPECT_FALSE(std::filesystem::exists(HostPath(folder + u"\\Contact Image")));
}

TEST_F(FacefetchTest, WithoutAContactStoreEveryFetchAnswers3AndEveryStore6) {
    std::filesystem::create_directory(root() / "pim.db"); // the store's file cannot be opened
    WriteFile(u"\\My Documents\\green.png", SolidPng(kGreen));
    // The program starts and answers without the store; a fetch then looks like one that found no
    // contact, and the picture offered for storing is kept.
    Must("today facefetch");
    Fetch("[FileAs] = \"Ada\"");
    Must("today store \"\\My Documents\\green.png\"");
    EXPECT_EQ(Replies(), (std::vector<std::string>{"3 0", "6 0"}));
    EXPECT_TRUE(std::filesystem::exists(HostPath(u"\\My Documents\\green.png")));
}

} // namespace
