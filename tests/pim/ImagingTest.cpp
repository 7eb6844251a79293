/*
 * Checks picture decoding at two levels: the decoders alone, fed with bytes, and the imaging
 * factory on a booted device, which must also draw. The inputs are made in memory by the encoders
 * and the bitmap builder here, so each expected pixel can be worked out from the test itself.
 * Broken inputs are cut from those same bytes. The drawing tests go from bytes through a stream to
 * an image, draw it on a 24-bit canvas and read single pixels back.
 */
#include "platform/services/imaging/Imaging.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"
#include "platform/services/imaging/ImageDecoders.h"
#include "platform/services/com/MemoryStream.h"
#include "tests/common/DeviceFixture.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

using namespace ce;

// Top-down BGRA pixels of a width × height picture.
struct Picture {
    int width;
    int height;
    // Holds width × height × 4 bytes without row padding; EncodePng reads that many whatever the
    // vector's real size.
    std::vector<BYTE> bgra;
};

std::vector<BYTE> EncodePng(const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With no buffer the library only reports the room needed in `size`; the second call writes
    // and sets `size` to the bytes really used, hence the resize.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, picture.bgra.data(), 0, nullptr));
    std::vector<BYTE> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.bgra.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

// Encodes a picture of one colour, so that the loss of the compression stays small and a decoded
// pixel can be compared with the input.
std::vector<BYTE> EncodeJpeg(int width, int height, BYTE r, BYTE g, BYTE b) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates the output and may move it as it grows; `out` and `size` are final
    // only after jpeg_finish_compress, and the caller frees the buffer.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<BYTE> row;
    // One row is enough, as every scanline is the same.
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {r, g, b});
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<BYTE> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Writes the low byte first, as bitmap headers need: 24 becomes 0x18, 0x00. The vector must
// already reach past `at + 1`.
void Put16(std::vector<BYTE>& b, std::size_t at, unsigned v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}
// Also carries negative numbers, cast to unsigned by the caller: a height of -2 arrives as
// 0xFFFFFFFE and is stored as FE FF FF FF.
void Put32(std::vector<BYTE>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A bitmap file of the given depth; `rows` are the stored rows in file order, padded.
std::vector<BYTE> MakeBmp(int width, int height, int bits, const std::vector<BYTE>& rows,
                          const std::vector<BYTE>& palette = {}) {
    // Sized once and filled by index: appending an empty palette made GCC 12 warn of a read from a
    // region of size 0 in a release build.
    std::vector<BYTE> b(54 + palette.size() + rows.size());
    // The 54 bytes before the palette are the 14-byte file header and the 40-byte info header.
    // Fields not written here stay zero, which means no compression for the one at offset 30.
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(54 + palette.size() + rows.size()));
    // Where the pixel rows start: 54 without a palette, 62 with the two four-byte entries of a
    // 1-bit picture.
    Put32(b, 10, static_cast<std::uint32_t>(54 + palette.size()));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    // A positive height means the bottom row is stored first, a negative one the top row. Nothing
    // here checks that `rows` fits the size, which lets tests build files that lie.
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<unsigned>(bits));
    Put32(b, 46, static_cast<std::uint32_t>(palette.size() / 4)); // colours used
    for (std::size_t i = 0; i < palette.size(); ++i)
        b[54 + i] = palette[i];
    for (std::size_t i = 0; i < rows.size(); ++i)
        b[54 + palette.size() + i] = rows[i];
    return b;
}

// Takes the colours in memory order, blue first, and expects an opaque pixel unless told
// otherwise.
void ExpectPixel(const DecodedImage& image, int x, int y, BYTE b, BYTE g, BYTE r, BYTE a = 255) {
    const BYTE* p = image.pixel(x, y);
    EXPECT_EQ(p[0], b) << x << "," << y;
    EXPECT_EQ(p[1], g) << x << "," << y;
    EXPECT_EQ(p[2], r) << x << "," << y;
    EXPECT_EQ(p[3], a) << x << "," << y;
}

TEST(ImageDecoders, PngKeepsEveryPixelAndItsAlpha) {
    Picture picture{
        3, 2, {10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}};
    auto bytes = EncodePng(picture);
    EXPECT_EQ(DetectImageFormat(bytes), ImageFormat::Png);
    auto image = DecodeImage(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // The three pixels checked cover an opaque one, a half-transparent one whose colour must not
    // be scaled by its alpha, and the last one of the last row.
    ExpectPixel(*image, 0, 0, 10, 20, 30);
    ExpectPixel(*image, 1, 0, 40, 50, 60, 128);
    ExpectPixel(*image, 2, 1, 7, 8, 9);
}

TEST(ImageDecoders, JpegDecodesCloseToItsColour) {
    auto image = DecodeImage(EncodeJpeg(16, 8, 200, 100, 50));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    const BYTE* p = image->pixel(7, 3);
    // JPEG is lossy, so each channel may be off by 4. Index 2 is red because pixels are stored
    // blue first.
    EXPECT_NEAR(p[2], 200, 4);
    EXPECT_NEAR(p[1], 100, 4);
    EXPECT_NEAR(p[0], 50, 4);
    // JPEG has no alpha, so the decoder has to fill in opaque.
    EXPECT_EQ(p[3], 255);
}

TEST(ImageDecoders, BmpReadsBottomUpTopDownAndPalettedRows) {
    // 3 × 2 at 24 bits: rows of 9 bytes padded to 12, bottom row first.
    std::vector<BYTE> rows = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                              11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    auto bottomUp = DecodeBmp(MakeBmp(3, 2, 24, rows));
    ASSERT_TRUE(bottomUp);
    // The first stored row is the lower one, so 1, 2, 3 lands at y = 1, and the last three bytes
    // before the second row's padding land at (2, 0).
    ExpectPixel(*bottomUp, 0, 1, 1, 2, 3);
    ExpectPixel(*bottomUp, 2, 0, 17, 18, 19);
    // The same bytes with a negative height: the first stored row is now the top one.
    auto topDown = DecodeBmp(MakeBmp(3, -2, 24, rows));
    ASSERT_TRUE(topDown);
    ExpectPixel(*topDown, 0, 0, 1, 2, 3);

    // 10 × 1 at 1 bit: 0b10110000 0b01000000, palette black and white.
    auto mono = DecodeBmp(MakeBmp(10, 1, 1, {0xB0, 0x40, 0, 0}, {0, 0, 0, 0, 255, 255, 255, 0}));
    ASSERT_TRUE(mono);
    // The highest bit is the leftmost pixel. Pixel 9 is the second bit of the second byte, 0x40,
    // and the two zero bytes pad the row to four.
    const int expected[10] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 1};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(mono->pixel(x, 0)[0], expected[x] ? 255 : 0) << x;

    auto indexed = DecodeBmp(MakeBmp(2, 1, 8, {1, 0, 0, 0}, {0, 0, 0, 0, 9, 8, 7, 0}));
    ASSERT_TRUE(indexed);
    // Index 1 picks the second entry. Its fourth byte is 0, yet the pixel must be opaque: that
    // byte is not alpha.
    ExpectPixel(*indexed, 0, 0, 9, 8, 7);
    ExpectPixel(*indexed, 1, 0, 0, 0, 0);
}

TEST(ImageDecoders, RefuseWhatIsNotAWholePicture) {
    // Two padded rows of a 3-pixel picture at 24 bits: 2 × 12 bytes. A third row would need 36.
    std::vector<BYTE> rows(24);
    auto png = EncodePng(Picture{1, 1, {1, 2, 3, 255}});
    std::vector<std::vector<BYTE>> bad = {
        {},
        {'B', 'M'},
        std::vector<BYTE>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
        std::vector<BYTE>(100, 0xFF),
        MakeBmp(3, 3, 24, rows),                      // a row short
        MakeBmp(0, 2, 24, rows),                      // no width
        MakeBmp(100000, 1, 24, rows),                 // claims more than it holds, beyond the limit
        MakeBmp(3, 2, 16, rows),                      // a depth the decoder does not read
        MakeBmp(2, 1, 8, {5, 0, 0, 0}, {0, 0, 0, 0}), // index past the palette
    };
    auto jpeg = EncodeJpeg(8, 8, 1, 2, 3);
    bad.emplace_back(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    // Whole headers, but the pixel data cut half-way: the library would make up the rest.
    auto large = EncodeJpeg(64, 48, 10, 200, 30);
    const BYTE startOfScan[] = {0xFF, 0xDA};
    const auto scan = std::search(large.begin(), large.end(), std::begin(startOfScan), std::end(startOfScan));
    ASSERT_NE(scan, large.end());
    // Cuts in the middle of what follows the scan marker, so everything before the scan stays
    // whole and only the compressed pixels are short.
    bad.emplace_back(large.begin(), scan + (large.end() - scan) / 2);
    for (std::size_t i = 0; i < bad.size(); ++i)
        EXPECT_FALSE(DecodeImage(bad[i])) << "case " << i;
}

// A device with the test's thread attached, for the factory and for drawing.
class ImagingOnDevice : public testing::Test {
protected:
    // The order matters: the thread must be attached to the device before the component system is
    // initialised, and that must be done before the factory can be created.
    void SetUp() override {
        m_device.emplace(Device::Options{m_root.path(), ClockMode::Manual, std::nullopt});
        m_scope.emplace(*m_device);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                                   &m_factory),
                  S_OK);
    }
    void TearDown() override {
        // Undoes SetUp backwards: the factory is released while the component system still runs,
        // and the thread is detached before the device goes.
        m_factory.reset();
        CoUninitialize();
        m_scope.reset();
        m_device.reset();
    }

    // Gives null when the factory refuses the bytes; the result code is dropped, so callers test
    // the pointer.
    std::shared_ptr<IImage> FromStream(const std::vector<BYTE>& bytes) {
        auto stream = std::make_shared<MemoryStream>(bytes, StreamAccess::Read);
        std::shared_ptr<IImage> image;
        m_factory->CreateImageFromStream(stream, &image);
        return image;
    }

    // Declared first and so destroyed last: the folder outlives the device that works in it.
    travona::testing::TempRoot m_root;
    std::optional<Device> m_device;
    std::optional<Device::HostScope> m_scope;
    std::shared_ptr<IImagingFactory> m_factory;
};

// A 24-bit section in a memory DC, filled with one colour.
struct Canvas24 {
    Canvas24(int w, int h, COLORREF fill) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* raw = nullptr;
        // The section owns its pixels; `raw` is not used, since the tests read through GetPixel
        // and need not care about row order or padding.
        section = CreateDIBSection(HDC{}, &info, DIB_RGB_COLORS, &raw, HANDLE{}, 0);
        dc = CreateCompatibleDC(HDC{});
        // Kept because a bitmap must be selected out of its context before it can be deleted.
        previous = SelectObject(dc, section);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas24() {
        // Selecting the old bitmap back frees the section for DeleteObject.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(section);
    }
    int width, height;
    HBITMAP section;
    HDC dc;
    HGDIOBJ previous;
};

TEST_F(ImagingOnDevice, ReportsSizeAndDrawsScaledIntoTheRectangle) {
    // 2 × 1: red then blue, drawn over a 4 × 2 rectangle at (1, 1) of a grey canvas.
    auto image = FromStream(EncodePng(Picture{2, 1, {0, 0, 255, 255, 255, 0, 0, 255}}));
    ASSERT_TRUE(image);
    ImageInfo info;
    ASSERT_EQ(image->GetImageInfo(&info), S_OK);
    EXPECT_EQ(info.Width, 2u);
    EXPECT_EQ(info.Height, 1u);
    Canvas24 canvas(6, 4, RGB(128, 128, 128));
    // The right and bottom edges are exclusive: columns 1 to 4 and rows 1 to 2, twice the picture
    // each way.
    RECT target{1, 1, 5, 3};
    ASSERT_EQ(image->Draw(canvas.dc, &target, nullptr), S_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            COLORREF expected = RGB(128, 128, 128);
            // Each source pixel covers two columns: 1 and 2 are red, 3 and 4 blue. All other
            // pixels must keep the grey, so drawing outside the rectangle shows up too.
            if (x >= 1 && x < 5 && y >= 1 && y < 3)
                expected = x < 3 ? RGB(255, 0, 0) : RGB(0, 0, 255);
            EXPECT_EQ(GetPixel(canvas.dc, x, y), expected) << x << "," << y;
        }
    // Left equals right, so there is no width to scale to; this is an error and not a silent
    // success.
    RECT empty{2, 2, 2, 5};
    EXPECT_EQ(image->Draw(canvas.dc, &empty, nullptr), E_INVALIDARG);
}

TEST_F(ImagingOnDevice, BlendsByAlphaOverWhatTheContextHolds) {
    // Two black pixels, with alpha 0 and 128, over white.
    auto image = FromStream(EncodePng(Picture{2, 1, {0, 0, 0, 0, 0, 0, 0, 128}}));
    ASSERT_TRUE(image);
    Canvas24 canvas(2, 1, RGB(255, 255, 255));
    RECT target{0, 0, 2, 1};
    ASSERT_EQ(image->Draw(canvas.dc, &target, nullptr), S_OK);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255)); // fully transparent
    // Black adds nothing, and the white keeps 255 - 128 of 255 parts: 127.
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(127, 127, 127));
}

TEST_F(ImagingOnDevice, NoImageFromBytesThatAreNoPicture) {
    EXPECT_FALSE(FromStream({}));
    EXPECT_FALSE(FromStream({'n', 'o', 'p', 'e'}));
    std::shared_ptr<IImage> image;
    // Failing must leave the pointer null, which the next use of `image` relies on.
    EXPECT_TRUE(FAILED(m_factory->CreateImageFromFile(u"\\missing.png", &image)));
    EXPECT_FALSE(image);
    // One pixel of three bytes plus one byte of padding: the smallest whole bitmap, to show that
    // the buffer path does accept a picture.
    auto bmp = MakeBmp(1, 1, 24, {1, 2, 3, 0});
    ASSERT_EQ(m_factory->CreateImageFromBuffer(bmp.data(), static_cast<UINT>(bmp.size()),
                                               BufferDisposalFlag::None, &image),
              S_OK);
    ASSERT_TRUE(image);
}

} // namespace
