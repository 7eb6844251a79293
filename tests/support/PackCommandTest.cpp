// `travona pack build` and `travona pack list`.

#include "device/tools/PackCommand.h"
#include "support/ImagePackReader.h"
#include "support/MemoryPackSource.h"

#include "tests/common/DeviceFixture.h"
#include "tests/common/SkinTestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace support::testing;

class PackCommand : public ::testing::Test {
protected:
    // Binary mode keeps newline bytes inside a PNG from being translated. The stream closes on
    // return, so the file is complete before a command reads it.
    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream out(m_dir.path() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& name, const std::string& text) {
        Write(name, Bytes(text.begin(), text.end()));
    }
    std::string Path(const std::string& name) const { return (m_dir.path() / name).string(); }
    // Both streams are emptied first, so a test sees just the text of its latest command. The
    // result is the exit code, 0 for success.
    int Run(std::vector<std::string> args) {
        m_out.str({});
        m_err.str({});
        return travona::RunPackCommand(args, m_out, m_err);
    }
    // A file that cannot be opened reads as no bytes rather than as a failure.
    Bytes Read(const std::string& name) {
        std::ifstream in(m_dir.path() / name, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    travona::testing::TempRoot m_dir;
    std::ostringstream m_out, m_err;
};

TEST_F(PackCommand, BuildsMasksFromAlphaAndListsEveryEntry) {
    RawPng rgba;
    rgba.width = 2;
    // Colour type 6 is RGBA, the kind whose alpha channel becomes the mask.
    rgba.colour_type = 6;
    rgba.rows = {{255, 0, 0, 255, 0, 0, 255, 0}}; // opaque red, transparent blue
    Write("icon.png", EncodeRaw(rgba));
    Write("back.png", SolidPng(4, 3, 0x336699));
    // The manifest also tries a comment, a blank line and several spaces after an id. Its bare
    // file names must be found beside the manifest, since that is where the test wrote them.
    WriteText("skin.txt", "# test skin\n\n9 back.png\n21   icon.png\n");
    ASSERT_EQ(Run({"build", Path("skin.txt"), Path("out.pak")}), 0) << m_err.str();

    ASSERT_EQ(Run({"list", Path("out.pak")}), 0) << m_err.str();
    std::istringstream lines(m_out.str());
    std::string first, second, extra;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_FALSE(std::getline(lines, extra));
    // With two entries the directory ends at 4 + 2 * 24 = 52, where the first PNG starts. This
    // picture has no alpha, hence no mask.
    EXPECT_TRUE(first.starts_with("id 9: 4x3, mask no, png at 52 (")) << first;
    EXPECT_TRUE(second.starts_with("id 21: 2x1, mask yes, png at ")) << second;
    EXPECT_NE(second.find(", mask at "), std::string::npos) << second;

    const Bytes pack = Read("out.pak");
    support::MemoryPackSource source(pack);
    support::ImagePackReader reader(source);
    // Entries come in directory order, so the first must be taken and dropped to reach the icon.
    reader.Next();
    const auto icon = reader.Load(*reader.Next());
    ASSERT_TRUE(icon);
    // The mask is the alpha channel unchanged, one byte per pixel.
    EXPECT_EQ(icon->mask, Bytes({255, 0}));
    // The transparent pixel's colour is laid on white, as the mask blend expects.
    EXPECT_EQ(icon->picture.rows, Bytes({255, 0, 0, 255, 255, 255}));
}

struct BuildError {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string manifest;
    // A fragment that the error text must contain, not the whole message.
    const char* words;
};

class PackBuildErrors : public PackCommand, public ::testing::WithParamInterface<BuildError> {};

// Both pictures are written for every case, so the manifest alone decides what goes wrong.
TEST_P(PackBuildErrors, SayWhatIsWrongInOneSentence) {
    Write("bad.png", Bytes(30, 0x42));
    Write("ok.png", SolidPng(1, 1, 0));
    WriteText("skin.txt", GetParam().manifest);
    EXPECT_NE(Run({"build", Path("skin.txt"), Path("out.pak")}), 0);
    const std::string error = m_err.str();
    EXPECT_NE(error.find(GetParam().words), std::string::npos) << error;
    // One newline means one line of output: the command stops at the first problem and adds
    // nothing after it.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    // A failed build leaves no pack behind, even when an earlier manifest line was good, as in the
    // missing and twice cases.
    EXPECT_FALSE(fs::exists(Path("out.pak")));
}

// The line numbers in the messages count from 1. A negative id is refused with the same words as
// one that is no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackBuildErrors,
    ::testing::Values(BuildError{"missing", "1 ok.png\n2 gone.png\n", "line 2: cannot open"},
                      BuildError{"bad", "1 bad.png\n", "is not a readable PNG"},
                      BuildError{"id", "x ok.png\n", "expected an image id"},
                      BuildError{"negative", "-4 ok.png\n", "expected an image id"},
                      BuildError{"twice", "3 ok.png\n3 ok.png\n", "already given on line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackCommand, MissingManifestOrPackAndBadUsage) {
    EXPECT_NE(Run({"build", Path("none.txt"), Path("out.pak")}), 0);
    EXPECT_NE(m_err.str().find("cannot open the manifest"), std::string::npos);
    EXPECT_NE(Run({"list", Path("none.pak")}), 0);
    EXPECT_NE(m_err.str().find("cannot open"), std::string::npos);
    WriteText("short.pak", "ab");
    // The file exists but its two bytes cannot hold the four-byte count; list must report failure
    // rather than show an empty pack.
    EXPECT_NE(Run({"list", Path("short.pak")}), 0);
    EXPECT_NE(Run({"frobnicate"}), 0);
    // Asking for help counts as success and prints to the output stream, while the failures above
    // report on the error stream.
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(m_out.str().find("pack build MANIFEST OUT.pak"), std::string::npos);
}

} // namespace
