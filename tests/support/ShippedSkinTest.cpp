// The default skin as it ships: its index, its layout files and the packs the build draws, listed
// with the pack tool and loaded as the lock screen loads them.

#include "device/tools/PackCommand.h"
#include "support/ImagePackReader.h"
#include "support/MemoryPackSource.h"
#include "support/SettingsFile.h"
#include "support/SkinFiles.h"
#include "support/SkinImage.h"

#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The index and layout files are read straight from the source tree, the packs from the build
// tree, so the packs have to be built before these tests run.
const fs::path kSkinSource = fs::path(TRAVONA_SOURCE_DIR) / "device" / "data" / "skin";
const fs::path kSkinBuilt = fs::path(TRAVONA_BINARY_DIR) / "skin";

// Width by height, each size followed by its double. A size added here needs a section in
// Default.inf, a layout file named after it and built packs, and its height must suit the scale
// rule in the layout test.
constexpr std::pair<int, int> kScreens[] = {{240, 320}, {480, 640}, {320, 240}, {640, 480},
                                            {240, 240}, {480, 480}, {240, 400}, {480, 800},
                                            {400, 240}, {800, 480}, {320, 320}, {640, 640}};

// Keys exactly as the layout files spell them. The order matters in one place:
// PHONESIGNALSTRENGTH1 to 5 stand at indexes 3 to 7, which are also their picture ids, and the
// layout test relies on that.
constexpr const char* kElements[] = {"BATTERYLIFEPERCENT",
                                     "BATTERYLIFEPERCENTTEXT",
                                     "PHONESIFNALICON",
                                     "PHONESIGNALSTRENGTH1",
                                     "PHONESIGNALSTRENGTH2",
                                     "PHONESIGNALSTRENGTH3",
                                     "PHONESIGNALSTRENGTH4",
                                     "PHONESIGNALSTRENGTH5",
                                     "FIRSTLINE",
                                     "BACKGRND",
                                     "NUMBERHOUR1",
                                     "NUMBERHOUR2",
                                     "DAU2CHAM",
                                     "NUMBERMINUTE1",
                                     "NUMBERMINUTE2",
                                     "DAY",
                                     "NEWEMAILICON",
                                     "NEWEMAILTEXT",
                                     "NEWMESSAGEICON",
                                     "NEWMESSAGETEXT",
                                     "MISSCALLICON",
                                     "MISSCALLTEXT",
                                     "SECONDLINE",
                                     "WEATHERICON",
                                     "WEATHERTEXT",
                                     "APPOINTMENTTEXT",
                                     "APPOINTMENTTIME",
                                     "DOTLINE",
                                     "SLIDEBAR",
                                     "CALLNOW",
                                     "INCOMMINGNUMBER",
                                     "ANSWER",
                                     "IGNORGE",
                                     "MSGBTN",
                                     "MSGPHONENO",
                                     "MSGTITLE",
                                     "MSGBKGR"};
// The array takes its size from its list, so a key lost in an edit would otherwise just go
// unchecked.
static_assert(std::size(kElements) == 37);

// Binary mode keeps pack bytes and line ends as they are. A file that cannot be opened gives an
// empty string and no failure here, so it shows up only in the checks made on the content.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives "240x320" for {240, 320}, which serves both as the stem of the layout file's name and as
// the label in failure messages.
std::string Name(std::pair<int, int> screen) {
    return std::to_string(screen.first) + "x" + std::to_string(screen.second);
}

// Runs the pack tool's list command in-process and parses its output line by line. The set drops
// order and repeats, so callers learn which ids are present, not how many entries there are. An
// empty list leaves allMasked true, so that flag means something only together with a check of the
// ids.
std::set<std::int32_t> ListedIds(const fs::path& pack, bool* allMasked = nullptr) {
    std::ostringstream out, err;
    EXPECT_EQ(travona::RunPackCommand({"list", pack.string()}, out, err), 0) << err.str();
    std::set<std::int32_t> ids;
    std::istringstream lines(out.str());
    std::string line;
    if (allMasked)
        *allMasked = true;
    while (std::getline(lines, line)) {
        int id = 0, width = 0, height = 0;
        char mask[4] = {};
        // The count of 4 covers the conversions only: sscanf does not report whether the text
        // after the last one matched. The search for ", png at " therefore checks the rest of the
        // line. For a line starting "id 9: 240x320, mask no, png at " the four values are 9, 240,
        // 320 and "no".
        const bool parsed =
            std::sscanf(line.c_str(), "id %d: %dx%d, mask %3[a-z],", &id, &width, &height, mask) == 4 &&
            line.find(", png at ") != std::string::npos && width > 0 && height > 0;
        EXPECT_TRUE(parsed) << line;
        // The line has already failed the test; skipping it keeps a half-read id, or the initial
        // 0, out of the set.
        if (!parsed)
            continue;
        ids.insert(id);
        if (allMasked && std::string(mask) != "yes")
            *allMasked = false;
    }
    return ids;
}

// Ids 0 to 33 without 24, plus 308 and 309: 35 in all. The last two are pictures 8 and 9 with 300
// added, the landscape forms that the layout test picks for wide screens.
std::set<std::int32_t> LockIds() {
    std::set<std::int32_t> ids;
    for (int id = 0; id <= 33; ++id)
        if (id != 24)
            ids.insert(id);
    ids.insert(308);
    ids.insert(309);
    return ids;
}

TEST(ShippedSkin, IndexNamesABuiltLockPackAndWeatherPackForEveryScreen) {
    support::SettingsFile index;
    index.LoadText(ReadText(kSkinSource / "Default.inf"));
    for (const auto& screen : kScreens) {
        const auto lock = support::FindSkinValue(index, u"Settings", screen.first, screen.second);
        const auto weather = support::FindSkinValue(index, u"Weather", screen.first, screen.second);
        // Both values are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(lock && weather) << Name(screen);
        // Each screen has a section of its own, so no lookup runs on into another section.
        EXPECT_EQ(
            index.FindValueAfterMarker(u"Settings", support::SectionMarker(screen.first, screen.second)),
            lock);
        // The name is narrowed one character at a time, which is right only for ASCII file names.
        const fs::path lockPack = kSkinBuilt / std::string(lock->begin(), lock->end());
        const fs::path weatherPack = kSkinBuilt / std::string(weather->begin(), weather->end());
        EXPECT_EQ(ListedIds(lockPack), LockIds()) << lockPack;
        bool masked = false;
        std::set<std::int32_t> codes;
        for (int code = 0; code < 30; ++code)
            codes.insert(code);
        // ListedIds sets the flag itself before it reads any line, so the initial false does not
        // affect the result.
        EXPECT_EQ(ListedIds(weatherPack, &masked), codes) << weatherPack;
        EXPECT_TRUE(masked) << weatherPack;
    }
}

// Every picture is made to the size its element draws it: w - 1 by h - 1, the battery frame three
// scaled pixels taller, the background the whole screen.
TEST(ShippedSkin, LayoutsPlaceAllElementsOnScreenAndPicturesFitThem) {
    support::SettingsFile index;
    index.LoadText(ReadText(kSkinSource / "Default.inf"));
    // An inverted rectangle off the screen, returned by ReadRect when the key is absent. No usable
    // layout entry can equal it, so a missing key is told apart from a badly placed one.
    constexpr ce::RECT kMissing{-1000, -1000, -1002, -1002};
    for (const auto& screen : kScreens) {
        support::SettingsFile layout;
        layout.LoadText(ReadText(kSkinSource / (Name(screen) + ".inf")));
        for (const char* key : kElements) {
            const std::u16string wide(key, key + std::strlen(key));
            const ce::RECT r = layout.ReadRect(wide, kMissing);
            ASSERT_NE(r, kMissing) << Name(screen) << " " << key;
            EXPECT_GE(r.left, 0) << Name(screen) << " " << key;
            EXPECT_GE(r.top, 0) << Name(screen) << " " << key;
            EXPECT_LE(r.right, screen.first) << Name(screen) << " " << key;
            EXPECT_LE(r.bottom, screen.second) << Name(screen) << " " << key;
        }
        // Together with the bounds checked above, this leaves one possible rectangle: on 240x320
        // it must be 0, 0, 240, 320.
        const ce::RECT background = layout.ReadRect(u"BACKGRND", kMissing);
        EXPECT_EQ(background.right - background.left, screen.first)
            << "the background covers the last column";
        EXPECT_EQ(background.bottom - background.top, screen.second) << "and the last row";

        const auto lock = support::FindSkinValue(index, u"Settings", screen.first, screen.second);
        const std::string bytes = ReadText(kSkinBuilt / std::string(lock->begin(), lock->end()));
        // The span is only a view of the string's memory, so bytes must stay alive and unchanged
        // while the pack is read.
        support::MemoryPackSource source(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        support::ImagePackReader pack(source);
        std::map<std::int32_t, support::RgbPicture> pictures;
        while (auto entry = pack.Next()) {
            auto picture = pack.Load(*entry);
            ASSERT_TRUE(picture) << Name(screen) << " id " << entry->id;
            pictures[entry->id] = std::move(picture->picture);
        }
        // Covers just the heights in kScreens: 640x480 gives 2, 240x400 gives 1.
        const int scale = screen.second == 480 || screen.second == 640 || screen.second == 800 ? 2 : 1;
        // Square screens are not wider than high, so they use the portrait pictures 8 and 9.
        const int landscape = screen.first > screen.second ? 300 : 0;
        // Compares a picture with the plain difference of its rectangle's edges: left 10 and right
        // 40 ask for a picture 30 wide.
        const auto fits = [&](int id, const char* key, int extraHeight = 0) {
            const std::u16string wide(key, key + std::strlen(key));
            const ce::RECT r = layout.ReadRect(wide, kMissing);
            EXPECT_EQ(pictures[id].width, r.right - r.left) << Name(screen) << " id " << id;
            EXPECT_EQ(pictures[id].height, r.bottom - r.top + extraHeight) << Name(screen) << " id " << id;
        };
        fits(9 + landscape, "BACKGRND");
        // One picture serves both lines, so the two rectangles must have the same size.
        fits(8 + landscape, "FIRSTLINE");
        fits(8 + landscape, "SECONDLINE");
        fits(0, "BATTERYLIFEPERCENT", 3 * scale);
        fits(2, "PHONESIFNALICON");
        // Here the picture id and the index into kElements are the same number, 3 to 7.
        for (int k = 1; k <= 5; ++k)
            fits(2 + k, kElements[2 + k]);
        // Each of the ten pictures is checked in all four places, so the four rectangles must
        // share one size.
        for (int digit = 10; digit <= 19; ++digit)
            for (const char* key : {"NUMBERHOUR1", "NUMBERHOUR2", "NUMBERMINUTE1", "NUMBERMINUTE2"})
                fits(digit, key);
        fits(20, "DAU2CHAM");
        fits(21, "NEWEMAILICON");
        fits(22, "NEWMESSAGEICON");
        fits(23, "MISSCALLICON");
        fits(26, "CALLNOW");
        fits(27, "ANSWER");
        // Pictures 27 and 28 share one rectangle, as do 29 and 30, and 32 and 33, so both of a
        // pair must be the same size.
        fits(28, "ANSWER");
        fits(29, "IGNORGE");
        fits(30, "IGNORGE");
        fits(31, "MSGBKGR");
        fits(32, "MSGBTN");
        fits(33, "MSGBTN");
        // The knob fills the strip's height and leaves room to travel.
        const ce::RECT strip = layout.ReadRect(u"SLIDEBAR", kMissing);
        // The bottom row counts here, unlike in fits: a strip from 280 to 300 needs a knob 21
        // high, not 20.
        EXPECT_EQ(pictures[25].height, strip.bottom - strip.top + 1) << Name(screen);
        // The travel left beside the knob must exceed two knob widths, so a knob 40 wide needs a
        // strip more than 120 wide.
        EXPECT_GT(strip.right - pictures[25].width - strip.left, 2 * pictures[25].width) << Name(screen);
    }
}

class ShippedSkinOnDevice : public travona::testing::DeviceFixture {};

TEST_F(ShippedSkinOnDevice, LockScreenTableLoadsFromTheShippedPack) {
    const std::string bytes = ReadText(kSkinBuilt / "Lock240x320.pak");
    WriteFile(u"\\My Documents\\Lock.pak", bytes);
    // Locals are destroyed in reverse order, so the table and its bitmaps go while this scope
    // still stands.
    ce::Device::HostScope scope(device());
    support::ImageTable table;
    // Indexing creates an empty image under each id. The load fills the ids it finds in the table,
    // and a table without any makes it fail.
    for (std::int32_t id : LockIds())
        table[id];
    ASSERT_TRUE(support::LoadTableFromPack(u"\\My Documents\\Lock.pak", table));
    for (const auto& [id, image] : table)
        EXPECT_TRUE(image.has_bitmap()) << id;
    // The portrait pack carries the landscape background too, hence a picture 320 wide in the pack
    // for 240x320.
    EXPECT_EQ(table[9].width(), 240);
    EXPECT_EQ(table[309].width(), 320);
}

} // namespace
