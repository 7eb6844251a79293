// Skin pictures on the device: loading from packs into DIB sections, drawing and the mask blend.

#include "support/SkinImage.h"

#include "platform/gdi/Gdi.h"
#include "tests/common/DeviceFixture.h"
#include "tests/common/SkinTestData.h"

#include <gtest/gtest.h>

namespace {

using namespace support::testing;
using support::SkinImage;

class SkinImageOnDevice : public travona::testing::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        m_scope = std::make_unique<ce::Device::HostScope>(device());
    }
    void TearDown() override {
        m_scope.reset();
        DeviceFixture::TearDown();
    }

    std::u16string Pack(const Bytes& bytes) {
        WriteFile(kPackPath, std::string(bytes.begin(), bytes.end()));
        return std::u16string(kPackPath);
    }

    // The colour of a pixel of a picture, 0xRRGGBB, counting rows from the top.
    static std::uint32_t Pixel(const SkinImage& image, int x, int y) {
        const std::uint8_t* p = image.bits() + (image.height() - 1 - y) * image.stride() + x * 3;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }

    static constexpr const char16_t* kPackPath = u"\\My Documents\\test.pak";

private:
    std::unique_ptr<ce::Device::HostScope> m_scope;
};

TEST_F(SkinImageOnDevice, NarrowPictureGetsARowOfWholePixelQuadsButDrawsOnlyItsOwnColumns) {
    SkinImage picture;
    ASSERT_TRUE(picture.LoadFromPack(Pack(MakePack({{4, SolidPng(13, 3, 0xFF0000), std::nullopt}})), 4));
    EXPECT_EQ(picture.width(), 13);
    EXPECT_EQ(picture.row_pixels(), 16);
    EXPECT_EQ(picture.stride(), 48);

    SkinImage target;
    ASSERT_TRUE(target.CreateFilled(20, 3, 0xFFFFFF));
    ASSERT_TRUE(picture.Draw(target.GetDC(), 0, 0));
    EXPECT_EQ(Pixel(target, 12, 1), 0xFF0000u);
    EXPECT_EQ(Pixel(target, 13, 1), 0xFFFFFFu);
}

// The decoder writes the picture's own columns only; the ones that round its rows up are black even
// on memory that a wider picture just left full of white.
TEST_F(SkinImageOnDevice, ColumnsPastANarrowPictureAreBlackWhateverTheMemoryHeld) {
    const std::u16string pack = Pack(MakePack({{1, SolidPng(16, 3, 0xFFFFFF), std::nullopt},
                                               {2, SolidPng(13, 3, 0xFF0000), std::nullopt}}));
    for (int round = 0; round < 4; ++round) {
        SkinImage wide;
        ASSERT_TRUE(wide.LoadFromPack(pack, 1));
        ASSERT_EQ(Pixel(wide, 15, 2), 0xFFFFFFu);
        wide.FreeBitmap();
        SkinImage narrow;
        ASSERT_TRUE(narrow.LoadFromPack(pack, 2));
        ASSERT_EQ(narrow.row_pixels(), 16);
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(Pixel(narrow, 12, y), 0xFF0000u);
            for (int x = 13; x < 16; ++x)
                EXPECT_EQ(Pixel(narrow, x, y), 0u) << round << ": " << x << "," << y;
        }
    }
}

TEST_F(SkinImageOnDevice, RowsLandBottomUpAsBlueGreenRed) {
    SkinImage picture;
    const Bytes rows{1, 2, 3, 4, 5, 6}; // top row 1,2,3; bottom row 4,5,6
    ASSERT_TRUE(picture.SetFromRgbRows(rows, 1, 2));
    EXPECT_EQ(picture.bits()[0], 6); // bitmap row 0 is the bottom row, blue first
    EXPECT_EQ(picture.bits()[2], 4);
    EXPECT_EQ(Pixel(picture, 0, 0), 0x010203u);
}

// Every pixel of rows of many widths lands with its own colour, red and blue in their places, whether
// the file gives its rows one by one or in interlaced passes.
TEST_F(SkinImageOnDevice, EveryPixelKeepsItsColourAtAnyWidthInterlacedOrNot) {
    for (const bool interlaced : {false, true}) {
        for (const int width : {1, 4, 5, 6, 10, 11, 16, 37}) {
            RawPng png;
            png.width = width;
            png.height = 3;
            png.interlaced = interlaced;
            const auto colour = [](int x, int y) {
                return static_cast<std::uint32_t>((x * 3 + 1) << 16 | (y * 50 + x) << 8 | (200 - x));
            };
            for (int y = 0; y < png.height; ++y) {
                Bytes row;
                for (int x = 0; x < width; ++x)
                    for (const int shift : {16, 8, 0})
                        row.push_back(static_cast<std::uint8_t>(colour(x, y) >> shift));
                png.rows.push_back(row);
            }
            SkinImage picture;
            ASSERT_TRUE(picture.LoadFromPack(Pack(MakePack({{1, EncodeRaw(png), std::nullopt}})), 1));
            for (int y = 0; y < png.height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(Pixel(picture, x, y), colour(x, y))
                        << (interlaced ? "interlaced " : "") << width << " wide at " << x << "," << y;
        }
    }
}

TEST_F(SkinImageOnDevice, EmptyPackLoadsNothingButATableLoadSucceeds) {
    const std::u16string pack = Pack(RawPack(0, {}));
    SkinImage picture;
    EXPECT_FALSE(picture.LoadFromPack(pack, 0));
    support::ImageTable table;
    table[9];
    EXPECT_TRUE(support::LoadTableFromPack(pack, table));
    EXPECT_FALSE(table[9].has_bitmap());
    support::ImageTable empty;
    EXPECT_FALSE(support::LoadTableFromPack(pack, empty));
}

TEST_F(SkinImageOnDevice, DuplicatedIdFirstEntryForOnePictureLaterEntryForATable) {
    const std::u16string pack = Pack(MakePack({{1, SolidPng(2, 2, 0xFF0000), std::nullopt},
                                               {1, SolidPng(2, 2, 0x0000FF), std::nullopt},
                                               {2, SolidPng(2, 2, 0x00FF00), std::nullopt}}));
    SkinImage single;
    ASSERT_TRUE(single.LoadFromPack(pack, 1));
    EXPECT_EQ(Pixel(single, 0, 0), 0xFF0000u);

    support::ImageTable table;
    table[1];
    table[2];
    ASSERT_TRUE(support::LoadTableFromPack(pack, table));
    EXPECT_EQ(Pixel(table[1], 0, 0), 0x0000FFu);
    // The repeated id does not end the load before the table's other picture.
    ASSERT_TRUE(table[2].has_bitmap());
    EXPECT_EQ(Pixel(table[2], 0, 0), 0x00FF00u);
}

TEST_F(SkinImageOnDevice, NegativeIdLoadsNothingEvenWhenThePackHasIt) {
    const std::u16string pack = Pack(MakePack({{-1, SolidPng(2, 2, 0xFF0000), std::nullopt}}));
    SkinImage picture;
    EXPECT_FALSE(picture.LoadFromPack(pack, -1));
    EXPECT_FALSE(picture.has_bitmap());
    EXPECT_FALSE(picture.LoadFromPack(u"\\My Documents\\missing.pak", 0));
}

TEST_F(SkinImageOnDevice, AnEntryThatDoesNotDecodeCostsOnlyItsOwnPicture) {
    const Bytes pack = MakePack({{1, SolidPng(2, 2, 0xFF0000), std::nullopt},
                                 {2, Bytes(40, 0xEE), std::nullopt},
                                 {3, SolidPng(2, 2, 0x00FF00), std::nullopt}});
    support::ImageTable table;
    table[1];
    table[2];
    table[3];
    const support::PackLoadResult result = support::LoadTableFromPack(Pack(pack), table);
    ASSERT_TRUE(result);
    EXPECT_TRUE(table[1].has_bitmap());
    EXPECT_FALSE(table[2].has_bitmap());
    EXPECT_EQ(Pixel(table[3], 1, 1), 0x00FF00u);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find(u"picture 2 does not decode"), std::u16string::npos);
}

// A mask that is not a zlib stream, or a whole one shorter than the picture: the picture stays,
// unmasked, whether it is loaded alone or with a table.
TEST_F(SkinImageOnDevice, ADamagedMaskLeavesThePictureWithoutItsMask) {
    // The payload: a 3x2 picture, its "mask" 5 bytes of garbage, and a 1-byte whole mask after it.
    const Bytes png = SolidPng(3, 2, 0x102030);
    const Bytes shortMask = Compress(Bytes{0xFF});
    Bytes payload = png;
    payload.insert(payload.end(), {1, 2, 3, 4, 5});
    payload.insert(payload.end(), shortMask.begin(), shortMask.end());
    const std::uint32_t base = PayloadOffset(2);
    const auto pngSize = static_cast<std::uint32_t>(png.size());
    const std::u16string pack = Pack(
        RawPack(2,
                {{1, base, pngSize, base + pngSize, 5, 4},
                 {1, base, pngSize, base + pngSize + 5, static_cast<std::uint32_t>(shortMask.size()), 5}},
                payload));

    for (const std::int32_t id : {4, 5}) {
        SkinImage single;
        ASSERT_TRUE(single.LoadFromPack(pack, id)) << id;
        EXPECT_EQ(Pixel(single, 2, 1), 0x102030u);
        EXPECT_TRUE(single.mask().empty());
    }
    support::ImageTable table;
    table[4];
    table[5];
    const support::PackLoadResult result = support::LoadTableFromPack(pack, table);
    ASSERT_TRUE(table[4].has_bitmap());
    ASSERT_TRUE(table[5].has_bitmap());
    EXPECT_TRUE(table[4].mask().empty());
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_NE(result.problems[0].find(u"picture 4 has a damaged mask"), std::u16string::npos);
    EXPECT_NE(result.problems[1].find(u"picture 5 has a damaged mask"), std::u16string::npos);
}

// Entries that point at the same bytes are decoded once, and what one load may decode or copy is
// bounded: 3000 entries of one picture cost one decode, while the table's pictures together may not
// pass the bound.
TEST_F(SkinImageOnDevice, SharedBytesDecodeOnceAndAPacksPixelsAreBounded) {
    const Bytes big = SolidPng(support::kMaxPictureSide, support::kMaxPictureSide, 0x336699);
    const std::uint32_t base = PayloadOffset(3000);
    std::vector<RawEntry> sameId(3000, RawEntry{0, base, static_cast<std::uint32_t>(big.size()), 0, 0, 9});
    support::ImageTable one;
    one[9];
    one[10]; // not in the pack, so the load goes through every entry
    const support::PackLoadResult repeated =
        support::LoadTableFromPack(Pack(RawPack(3000, sameId, big)), one);
    EXPECT_TRUE(one[9].has_bitmap());
    EXPECT_TRUE(repeated.problems.empty());

    // Each of these pictures is 4 M pixels; the bound lets two of them in.
    std::vector<RawEntry> manyIds;
    for (std::int32_t id = 0; id < 4; ++id)
        manyIds.push_back(RawEntry{0, PayloadOffset(4), static_cast<std::uint32_t>(big.size()), 0, 0, id});
    support::ImageTable four;
    for (std::int32_t id = 0; id < 4; ++id)
        four[id];
    const support::PackLoadResult bounded = support::LoadTableFromPack(Pack(RawPack(4, manyIds, big)), four);
    constexpr std::uint64_t kPicture = std::uint64_t{support::kMaxPictureSide} * support::kMaxPictureSide;
    const std::size_t fitting = support::kMaxPackPixels / kPicture;
    for (std::int32_t id = 0; id < 4; ++id)
        EXPECT_EQ(four[id].has_bitmap(), static_cast<std::size_t>(id) < fitting) << id;
    EXPECT_EQ(Pixel(four[1], 5, 5), 0x336699u);
    ASSERT_EQ(bounded.problems.size(), 4 - fitting);
    EXPECT_NE(bounded.problems[0].find(u"pixel bound"), std::u16string::npos);
}

TEST_F(SkinImageOnDevice, BlendedDrawFollowsTheMask) {
    // One row of three pixels: transparent, half, opaque. The mask's colours are laid on white.
    const Bytes mask{0, 128, 255};
    SkinImage icon;
    ASSERT_TRUE(icon.LoadFromPack(Pack(MakePack({{3, SolidPng(3, 1, 0xC86432), mask}})), 3));
    ASSERT_EQ(icon.mask().size(), 3u);

    SkinImage screen;
    ASSERT_TRUE(screen.CreateFilled(5, 1, 0x204060));
    icon.DrawBlended(screen.GetDC(), 1, 0, true);
    const auto channel = [](std::uint32_t p, std::uint32_t b, std::uint32_t m) {
        const int v = static_cast<int>(p * 255) - static_cast<int>((255 - b) * (255 - m));
        return static_cast<std::uint32_t>(std::max(v, 0) >> 8);
    };
    EXPECT_EQ(Pixel(screen, 1, 0), 0x204060u);
    EXPECT_EQ(Pixel(screen, 2, 0),
              channel(0xC8, 0x20, 128) << 16 | channel(0x64, 0x40, 128) << 8 | channel(0x32, 0x60, 128));
    EXPECT_EQ(Pixel(screen, 3, 0),
              channel(0xC8, 0, 255) << 16 | channel(0x64, 0, 255) << 8 | channel(0x32, 0, 255));
    EXPECT_EQ(Pixel(screen, 4, 0), 0x204060u);

    // Without the mask the picture is blitted as it is.
    icon.DrawBlended(screen.GetDC(), 1, 0, false);
    EXPECT_EQ(Pixel(screen, 1, 0), 0xC86432u);
}

TEST_F(SkinImageOnDevice, CaptureTakesTheInclusiveCorners) {
    SkinImage screen;
    ASSERT_TRUE(screen.CreateFilled(6, 6, 0x000000));
    SkinImage red;
    ASSERT_TRUE(red.CreateFilled(2, 2, 0xFF0000));
    ASSERT_TRUE(red.Draw(screen.GetDC(), 2, 2));
    SkinImage capture;
    ASSERT_TRUE(capture.CaptureFrom(screen.GetDC(), 2, 2, 4, 3));
    EXPECT_EQ(capture.width(), 3);
    EXPECT_EQ(capture.height(), 2);
    EXPECT_EQ(Pixel(capture, 1, 1), 0xFF0000u);
    EXPECT_EQ(Pixel(capture, 2, 0), 0x000000u);
}

} // namespace
