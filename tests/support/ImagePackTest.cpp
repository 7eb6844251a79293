// The pack reader and the PNG decoder on bytes: what a pack holds, and what a hostile one must not do.

#include "support/ImagePackReader.h"
#include "support/MaskBlend.h"
#include "support/MemoryPackSource.h"
#include "support/MemoryStream.h"
#include "support/PngDecoder.h"

#include "tests/common/SkinTestData.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace {

using namespace support::testing;
using support::ImagePackReader;
using support::MemoryPackSource;

// Walks the directory without loading a picture, so an entry counts here even if the data it
// points to is bad. The first empty answer from Next ends the walk, and the entries are copied out
// before the reader and its source go.
std::vector<support::PackEntry> Entries(const Bytes& pack) {
    MemoryPackSource source(pack);
    ImagePackReader reader(source);
    std::vector<support::PackEntry> entries;
    while (auto entry = reader.Next())
        entries.push_back(*entry);
    return entries;
}

// Gives no picture both when the pack has no entry and when Load refuses the first one; a caller
// that must tell the two apart has to check Entries as well.
std::optional<support::PackPicture> LoadFirst(const Bytes& pack) {
    MemoryPackSource source(pack);
    ImagePackReader reader(source);
    const auto entry = reader.Next();
    if (!entry)
        return std::nullopt;
    return reader.Load(*entry);
}

TEST(MemoryStream, ReadsWholeItemsAndClampsSeeks) {
    const Bytes block{1, 2, 3, 4, 5};
    support::MemoryStream stream(block);
    std::uint8_t out[8] = {};
    // Read takes the item size before the item count and answers in whole items: two items of two
    // bytes leave the position at 4.
    EXPECT_EQ(stream.Read(out, 2, 2), 2u);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(stream.Read(out, 2, 2), 0u); // one byte left: copied, but no whole item
    EXPECT_EQ(stream.position(), 5u);
    // From position 5 this would land at -5; the position is held at 0 and the call still reports
    // success.
    EXPECT_EQ(stream.Seek(-10, support::MemoryStream::kSeekCur), 0);
    EXPECT_EQ(stream.position(), 0u);
    // Two bytes before the end is offset 3, so a request for eight one-byte items gets just the
    // values 4 and 5.
    EXPECT_EQ(stream.Seek(-2, support::MemoryStream::kSeekEnd), 0);
    EXPECT_EQ(stream.Read(out, 1, 8), 2u);
    EXPECT_EQ(out[0], 4);
    // A seek beyond the block is no error either; it shows in the next read, which finds nothing.
    EXPECT_EQ(stream.Seek(100, support::MemoryStream::kSeekSet), 0);
    EXPECT_EQ(stream.Read(out, 1, 1), 0u);
    // An unknown origin is refused with -1, unlike an offset out of range, which gives 0.
    EXPECT_EQ(stream.Seek(0, 3), -1);
    support::MemoryStream empty;
    EXPECT_EQ(empty.Read(out, 1, 1), 0u);
}

TEST(ImagePack, WriterAndReaderAgreeOnEveryField) {
    const Bytes red = SolidPng(3, 2, 0xFF0000);
    const Bytes mask{0, 64, 128, 192, 255, 1};
    // The first entry carries one mask byte for each of its 3 x 2 pixels, the second none. The id
    // 308 does not fit in one byte, so a reader that kept just the low byte would give 52.
    const Bytes pack = MakePack({{7, red, mask}, {308, SolidPng(1, 1, 0x00FF00), std::nullopt}});
    const auto entries = Entries(pack);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 7);
    EXPECT_TRUE(entries[0].has_mask);
    // The recorded size is that of the encoded PNG, not of the 18 bytes its pixels decode to.
    EXPECT_EQ(entries[0].png_size, red.size());
    EXPECT_EQ(entries[1].id, 308);
    EXPECT_FALSE(entries[1].has_mask);

    const auto picture = LoadFirst(pack);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->picture.width, 3);
    EXPECT_EQ(picture->picture.height, 2);
    EXPECT_EQ(picture->picture.rows,
              Bytes({255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}));
    // The mask is stored compressed, so equality here covers both packing and inflating.
    EXPECT_EQ(picture->mask, mask);
}

// With a count of zero the first call to Next already ends the walk.
TEST(ImagePack, EmptyPackHasNoEntries) {
    EXPECT_TRUE(Entries(RawPack(0, {})).empty());
}

// Colour type, bit depth and transparency of every kind come out as three bytes per pixel.
struct PngCase {
    const char* name;
    RawPng png;
    // Red, green and blue per pixel, with no padding between rows; alpha and key colours leave no
    // trace in it.
    Bytes expected;
};

class PngFormats : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngFormats, DecodeToThreeBytesPerPixel) {
    const auto picture = support::DecodePng(EncodeRaw(GetParam().png));
    ASSERT_TRUE(picture) << GetParam().name;
    // The length alone rules out a fourth byte per pixel or padded rows, before the contents are
    // compared.
    EXPECT_EQ(picture->rows.size(), static_cast<std::size_t>(picture->width * picture->height * 3));
    EXPECT_EQ(picture->rows, GetParam().expected) << GetParam().name;
}

// Describes a picture of one row and leaves the height at its default. The row holds samples as
// PNG stores them: two bytes each at depth 16, the high byte first, and eight to a byte at depth
// 1, starting from the top bit.
RawPng Raw(int width, int colourType, int bitDepth, Bytes row) {
    RawPng png;
    png.width = width;
    png.colour_type = colourType;
    png.bit_depth = bitDepth;
    png.rows = {std::move(row)};
    return png;
}

// The row holds palette indexes, not colours. Index 0 is fully transparent and index 1 half so,
// yet both must come out as their plain palette colours: transparency is dropped, not blended.
PngCase WithPalette() {
    RawPng png = Raw(2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
    png.palette = {10, 20, 30, 40, 50, 60};
    png.trns_alphas = {0, 128};
    return {"palette with transparency", png, {10, 20, 30, 40, 50, 60}};
}

// The first pixel equals the key colour, which marks it transparent in PNG terms; the decoder must
// still give its three bytes unchanged.
PngCase WithKeyColour() {
    RawPng png = Raw(2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 9, 8, 7});
    png.trns_key = true;
    png.key_red = 1;
    png.key_green = 2;
    png.key_blue = 3;
    return {"rgb with key colour", png, {1, 2, 3, 9, 8, 7}};
}

// Each grey sample is repeated for three channels, and the one that matches the key is kept like
// the other.
PngCase WithGreyKey() {
    RawPng png = Raw(2, PNG_COLOR_TYPE_GRAY, 8, {5, 200});
    png.trns_key = true;
    png.key_grey = 5;
    return {"grey with key colour", png, {5, 5, 5, 200, 200, 200}};
}

// The pixels with alpha 0 keep their colour. Of a 16-bit sample the high byte remains, 0x1234
// giving 0x12, and 1-bit grey is stretched to the full range: the top bits 1, 0, 1 become 255, 0,
// 255.
INSTANTIATE_TEST_SUITE_P(
    Formats, PngFormats,
    ::testing::Values(
        PngCase{"rgba", Raw(2, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 0, 4, 5, 6, 255}), {1, 2, 3, 4, 5, 6}},
        PngCase{"grey with alpha", Raw(2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 0, 9, 255}), {7, 7, 7, 9, 9, 9}},
        PngCase{"16-bit rgb",
                Raw(1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
                {0x12, 0x56, 0x9A}},
        PngCase{"1-bit grey",
                Raw(3, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}),
                {255, 255, 255, 0, 0, 0, 255, 255, 255}},
        WithPalette(), WithKeyColour(), WithGreyKey()));

// Packs that lie: each must load nothing, and never read or allocate past what the file holds.
// What a hostile entry may still give: nothing, or (when only its mask lies) its picture without it.
enum class Yields { Nothing, PictureWithoutMask };

struct HostileCase {
    const char* name;
    Bytes pack;
    // A case that names no outcome gets the strict one, so a picture is accepted only where the
    // table says so.
    Yields yields = Yields::Nothing;
};

class HostilePacks : public ::testing::TestWithParam<HostileCase> {};

// The checks run per entry, so a pack expected to yield nothing also passes when Next gives no
// entry at all.
TEST_P(HostilePacks, LoadNothingTheyCannotBackUp) {
    MemoryPackSource source(GetParam().pack);
    ImagePackReader reader(source);
    int entries = 0;
    while (auto entry = reader.Next()) {
        ++entries;
        const auto loaded = reader.Load(*entry);
        if (GetParam().yields == Yields::Nothing) {
            EXPECT_FALSE(loaded) << GetParam().name;
        } else {
            // This must be an ASSERT: the lines below dereference the result.
            ASSERT_TRUE(loaded) << GetParam().name;
            EXPECT_EQ(loaded->mask_state, support::MaskState::Damaged) << GetParam().name;
            EXPECT_TRUE(loaded->mask.empty()) << GetParam().name;
        }
        // Bounds the loop, so a reader that never ends its directory fails the test instead of
        // hanging it.
        ASSERT_LT(entries, 100) << GetParam().name;
    }
}

// Builds a pack of one entry with the PNG right behind the directory and the compressed mask right
// behind the PNG. The directory ends at 4 + 24 = 28, so a PNG of 80 bytes puts the mask at 108.
// Without a mask its offset and size stay 0, and callers then pass flag 0 so that the entry does
// not claim one.
Bytes PackOf(const Bytes& png, const std::optional<Bytes>& compressedMask, std::uint8_t flag = 1) {
    const std::uint32_t at = PayloadOffset(1);
    RawEntry entry{flag, at, static_cast<std::uint32_t>(png.size()), 0, 0, 1};
    Bytes payload = png;
    if (compressedMask) {
        entry.mask_offset = at + static_cast<std::uint32_t>(png.size());
        entry.mask_size = static_cast<std::uint32_t>(compressedMask->size());
        payload.insert(payload.end(), compressedMask->begin(), compressedMask->end());
    }
    return RawPack(1, {entry}, payload);
}

// A header that claims a huge picture, followed by a scrap of image data.
Bytes Claiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = SolidPng(4, 4, 0x123456);
    // PNG numbers are big-endian: 2048 is written as the bytes 0, 0, 8, 0.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // The width follows 8 signature bytes, 4 of chunk length and 4 of chunk type; the height comes
    // 4 bytes later.
    put(16, width);
    put(20, height);
    // The header's checksum must still hold, or libpng stops before it matters.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), png.data() + 12, 17));
    // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12, and so sits at
    // 29. It has to be computed after both sizes are in place.
    put(29, crc);
    return png;
}

std::vector<HostileCase> HostileCases() {
    const Bytes png = SolidPng(4, 4, 0x102030);
    const std::uint32_t at = PayloadOffset(1), size = static_cast<std::uint32_t>(png.size());
    Bytes truncated = png;
    // Half the file keeps the PNG signature, so decoding starts and then runs out of data.
    truncated.resize(png.size() / 2);
    // Two cases are chosen to wrap in 32 bits: offset 28 plus size 0xFFFFFFF0 gives 12, and
    // 0xFFFFFFFF plus 16 gives 15, both of which would look like ends inside the file. The short
    // mask has 15 bytes where 4 x 4 pixels need 16. The last case has a mask of exactly the right
    // length, 500 x 500 = 250000, and is still refused, while its picture loads.
    return {
        {"png beyond the file", RawPack(1, {{0, at + 8, size, 0, 0, 1}}, png)},
        {"png size past the end", RawPack(1, {{0, at, 0xFFFFFFF0u, 0, 0, 1}}, png)},
        {"png offset far out", RawPack(1, {{0, 0xFFFFFFFFu, 16, 0, 0, 1}}, png)},
        {"mask beyond the file", RawPack(1, {{1, at, size, at + size, 0x7FFFFFFF, 1}}, png),
         Yields::PictureWithoutMask},
        {"empty png", RawPack(1, {{0, at, 0, 0, 0, 1}}, png)},
        {"truncated png", PackOf(truncated, std::nullopt, 0)},
        {"not a png", PackOf(Bytes(64, 0xAB), std::nullopt, 0)},
        {"mask short of width x height", PackOf(png, Compress(Bytes(15, 255))), Yields::PictureWithoutMask},
        {"mask inflating past its limit", PackOf(png, Compress(Bytes(support::kMaxMaskBytes + 1, 255))),
         Yields::PictureWithoutMask},
        {"mask that is no zlib stream", PackOf(png, Bytes(40, 0x5A)), Yields::PictureWithoutMask},
        {"mask cut short",
         PackOf(png,
                [] {
                    // The cut is made in the compressed bytes, so the stream begins properly but
                    // never reaches its end.
                    Bytes m = Compress(Bytes(4096, 7));
                    m.resize(m.size() / 2);
                    return m;
                }()),
         Yields::PictureWithoutMask},
        {"header claims 2048 x 2048", PackOf(Claiming(2048, 2048), std::nullopt, 0)},
        {"header claims 100000 wide", PackOf(Claiming(100000, 1), std::nullopt, 0)},
        {"masked picture too big for any mask", PackOf(SolidPng(500, 500, 0), Compress(Bytes(250000, 1))),
         Yields::PictureWithoutMask},
    };
}

INSTANTIATE_TEST_SUITE_P(Lies, HostilePacks, ::testing::ValuesIn(HostileCases()));

TEST(ImagePack, CountsBeyondTheFileEndWithTheFile) {
    const Bytes png = SolidPng(1, 1, 0);
    const RawEntry entry{0, PayloadOffset(1), static_cast<std::uint32_t>(png.size()), 0, 0, 5};
    // Past the real entry the PNG's bytes read as entries, but the directory stops with the file.
    const Bytes pack = RawPack(0x7FFFFFFF, {entry}, png);
    const auto entries = Entries(pack);
    // The count takes 4 bytes and each entry 24, and a partial entry at the end is not given. With
    // a PNG of 70 bytes the pack has 98, and 94 / 24 gives 3 entries.
    EXPECT_EQ(entries.size(), (pack.size() - 4) / 24);
    EXPECT_EQ(entries.front().id, 5);
    // A negative count means no entries, even though a real one follows.
    EXPECT_TRUE(Entries(RawPack(-3, {entry}, png)).empty());
    // Two bytes are too few to hold the count itself.
    EXPECT_TRUE(Entries(Bytes{1, 0}).empty());
}

TEST(MaskBlend, ThreeRules) {
    // Mask 255: the picture's channel times 255, shifted right by 8, whatever the background.
    EXPECT_EQ(support::BlendChannel(200, 0, 255), 200 * 255 >> 8);
    // 200 * 255 is 51000, and shifted right by 8 that is 199: even a full mask darkens the channel
    // by one.
    EXPECT_EQ(support::BlendChannel(200, 90, 255), 200 * 255 >> 8);
    // Over white every non-zero mask value gives that same result.
    for (int m : {1, 77, 128, 254})
        EXPECT_EQ(support::BlendChannel(123, 255, static_cast<std::uint8_t>(m)), 123 * 255 >> 8) << m;
    // Elsewhere it never goes below black.
    EXPECT_EQ(support::BlendChannel(10, 0, 1), 0);
    // 65025 - 32385 = 32640, which shifts down to 127.
    EXPECT_EQ(support::BlendChannel(255, 0, 128), (255 * 255 - 255 * 127) >> 8);
}

TEST(MaskBlend, MaskZeroKeepsTheBackgroundAndRowsFollowTheMask) {
    // Two by two pixels, stride padded to eight bytes; mask row 0 is the bottom bitmap row.
    Bytes background(16, 40), picture(16, 200);
    // The two mask rows mirror each other, so reading them in the wrong order would change every
    // pixel checked below.
    const Bytes mask{0, 255, 255, 0};
    // The first bitmap is both background and result. The mask has no stride: its index is row
    // times width plus pixel, so value 2 belongs to the pixel at byte 8.
    support::BlendWithMask({background.data(), 2, 2, 8}, {picture.data(), 2, 2, 8}, mask);
    EXPECT_EQ(background[0], 40);             // row 0, pixel 0: mask 0
    EXPECT_EQ(background[3], 200 * 255 >> 8); // row 0, pixel 1: mask 255
    EXPECT_EQ(background[8], 200 * 255 >> 8); // row 1, pixel 0
    EXPECT_EQ(background[11], 40);            // row 1, pixel 1
    // Two pixels take six bytes, leaving bytes 6 and 7 as padding. The picture holds 200 there
    // too, so blending the whole stride would show.
    EXPECT_EQ(background[6], 40);             // padding is not touched
}

} // namespace
