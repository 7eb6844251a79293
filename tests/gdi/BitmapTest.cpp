// Bitmaps, DIB sections, memory DCs and the object table.

#include "platform/gdi/GdiState.h"
#include "platform/gdi/Surface.h"
#include "tests/gdi/GdiFixture.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace gditest {
namespace {

using namespace ce;

// Checks the 24-bit picture layout, the fields a section refuses, and how long bitmaps, brushes,
// fonts, icons and DCs live. The layout tests write through a section's bits and read through the
// DC, or the reverse, so both views must agree on row order and byte order. The lifetime tests
// depend on selection: an object held by a DC cannot be deleted until another takes its place or
// the DC goes. The last two compare the object and DC counts of the shared table before and after
// other threads have worked on it.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// GetObject returns the number of bytes it copied, so anything but the full structure size means
// the handle was refused. The check does not stop the caller, which still gets `info` back.
BITMAP ObjectOf(HGDIOBJ bitmap) {
    BITMAP info;
    EXPECT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    return info;
}

// The baseline that CreateDIBSection accepts. Value initialisation leaves the unnamed fields zero,
// and a positive height means the bottom row comes first in memory. Tests change single fields
// from here.
BITMAPINFO Header(LONG width, LONG height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

struct StrideCase {
    int width;
    int stride;
};

TEST(Surface, RowsArePaddedToFourBytes) {
    // A row takes three bytes a pixel, rounded up to a multiple of four: 13 pixels need 39 bytes
    // and get 40, while 4 and 16 pixels fill 12 and 48 exactly.
    for (const StrideCase c : {StrideCase{1, 4}, StrideCase{4, 12}, StrideCase{13, 40}, StrideCase{16, 48}}) {
        Surface surface(c.width, 3);
        EXPECT_EQ(surface.stride(), c.stride) << c.width;
        EXPECT_EQ(surface.bits().size(), static_cast<std::size_t>(c.stride) * 3) << c.width;
    }
}

TEST(Surface, TopRowLiesLastInMemoryAsBlueGreenRed) {
    Surface surface(13, 2);
    surface.set_pixel(0, 0, RGB(1, 2, 3));  // top row: the second row in memory
    surface.set_pixel(12, 1, RGB(4, 5, 6)); // bottom row: the first in memory
    const auto bits = surface.bits();
    // At 13 pixels the stride is 40, so the upper of the two rows starts at byte 40, with blue
    // first.
    EXPECT_EQ(bits[40], 3);
    EXPECT_EQ(bits[41], 2);
    EXPECT_EQ(bits[42], 1);
    // The bottom row starts at byte 0, and its last pixel at 12 * 3 = 36. Byte 39 after it is
    // padding.
    EXPECT_EQ(bits[36], 6);
    EXPECT_EQ(bits[37], 5);
    EXPECT_EQ(bits[38], 4);
    EXPECT_EQ(surface.pixel(0, 0), RGB(1, 2, 3));
}

TEST_F(GdiTest, DibSectionBitsAreWhatTheDcDraws) {
    // As a skin picture 13 pixels wide is held: a 16-pixel-wide section, rows bottom-up.
    BITMAPINFO info = Header(16, 5);
    // The size agrees with the stride: 16 pixels take 48 bytes with no padding, and five rows make
    // 240.
    info.bmiHeader.biSizeImage = 16 * 5 * 3;
    info.bmiHeader.biXPelsPerMeter = 3780;
    info.bmiHeader.biYPelsPerMeter = 3780;
    void* raw = nullptr;
    HBITMAP bitmap = CreateDIBSection(HDC{}, &info, DIB_RGB_COLORS, &raw, HANDLE{}, 0);
    ASSERT_TRUE(bitmap);
    ASSERT_NE(raw, nullptr);
    auto* bits = static_cast<BYTE*>(raw);
    // Row 1 from the top is memory row 3; pixel 2 of it starts at byte 6.
    bits[3 * 48 + 6] = 0x30;
    bits[3 * 48 + 7] = 0x20;
    bits[3 * 48 + 8] = 0x10;
    HDC dc = CreateCompatibleDC(HDC{});
    SelectObject(dc, bitmap);
    // The three bytes lie in memory as blue, green, red, so 0x30, 0x20, 0x10 come back with red
    // 0x10 and blue 0x30.
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0x10, 0x20, 0x30));
    SetPixel(dc, 0, 4, RGB(7, 8, 9));
    // Row 4 is the lowest of five and so the first in memory: its blue lands in byte 0 and its red
    // in byte 2.
    EXPECT_EQ(bits[0], 9);
    EXPECT_EQ(bits[2], 7);

    const BITMAP object = ObjectOf(bitmap);
    EXPECT_EQ(object.bmWidth, 16);
    EXPECT_EQ(object.bmHeight, 5);
    EXPECT_EQ(object.bmWidthBytes, 48);
    EXPECT_EQ(object.bmBitsPixel, 24);
    EXPECT_EQ(object.bmBits, raw);
}

// A decoder's section may start with whatever the memory held; one a program makes never does, even
// on the very memory a decoder's section just gave back. The sizes are large enough for freed
// sections' memory to be kept for the next.
TEST_F(GdiTest, ASectionLeftUnwrittenReadsBlackAfterOnesToOverwrite) {
    constexpr int kWidth = 256, kHeight = 128;
    // A row of 256 pixels is 768 bytes, already a multiple of four, so this product covers the
    // whole section with no padding left out.
    constexpr std::size_t kBytes = std::size_t{kWidth} * 3 * kHeight;
    const BITMAPINFO info = Header(kWidth, kHeight);
    for (int round = 0; round < 3; ++round) {
        void* used = nullptr;
        HBITMAP overwritten = CreateDIBSectionToOverwrite(HDC{}, &info, DIB_RGB_COLORS, &used);
        ASSERT_TRUE(overwritten);
        // A non-zero fill makes leftovers visible: a byte the next section fails to clear would
        // still read 0xAB.
        std::fill_n(static_cast<BYTE*>(used), kBytes, BYTE{0xAB});
        ASSERT_TRUE(DeleteObject(overwritten));

        void* raw = nullptr;
        HBITMAP fresh = CreateDIBSection(HDC{}, &info, DIB_RGB_COLORS, &raw, HANDLE{}, 0);
        ASSERT_TRUE(fresh);
        // Without the same address the zero check below would prove little, since memory never
        // used before may be zero anyway.
        EXPECT_EQ(raw, used) << "the memory given back is used again";
        const auto* bits = static_cast<const BYTE*>(raw);
        EXPECT_TRUE(std::all_of(bits, bits + kBytes, [](BYTE b) { return b == 0; })) << round;
        HDC dc = CreateCompatibleDC(HDC{});
        SelectObject(dc, fresh);
        EXPECT_EQ(GetPixel(dc, kWidth - 1, kHeight - 1), RGB(0, 0, 0));
        // The DC has to go before the bitmap, because a bitmap still selected is refused deletion
        // and its memory would not return for the next round.
        DeleteDC(dc);
        ASSERT_TRUE(DeleteObject(fresh));
    }
}

TEST_F(GdiTest, DibSectionRefusesWhatItCannotHold) {
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER&);
    };
    // Each entry spoils a valid header in one respect. The last one sets both sides to 2^20, which
    // at three bytes a pixel would need 3 * 2^40 bytes, far beyond a 32-bit size.
    const Case cases[] = {
        {"top-down rows", [](BITMAPINFOHEADER& h) { h.biHeight = -5; }},
        {"32 bits per pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }},
        {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"no width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"absurd size", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 1 << 20; }},
    };
    for (const Case& c : cases) {
        BITMAPINFO info = Header(8, 5);
        c.spoil(info.bmiHeader);
        // Starts as a non-null pointer, so the check below shows that a refused call clears it and
        // does not merely leave it alone.
        void* bits = &info;
        EXPECT_FALSE(CreateDIBSection(HDC{}, &info, DIB_RGB_COLORS, &bits, HANDLE{}, 0)) << c.what;
        EXPECT_EQ(bits, nullptr) << c.what;
    }
}

TEST_F(GdiTest, FreshMemoryDcHoldsOneMonochromePixel) {
    HDC dc = CreateCompatibleDC(HDC{});
    const BITMAP first = ObjectOf(GetCurrentObject(dc, OBJ_BITMAP));
    EXPECT_EQ(first.bmWidth, 1);
    EXPECT_EQ(first.bmHeight, 1);
    EXPECT_EQ(first.bmBitsPixel, 1);
    // A compatible bitmap takes its depth from the bitmap selected in the DC, not from the screen.
    // A new memory DC therefore gives one bit, while a paper's DC or a null DC gives 24.
    EXPECT_EQ(ObjectOf(CreateCompatibleBitmap(dc, 8, 8)).bmBitsPixel, 1);

    Paper paper = MakePaper(4, 4, kWhite);
    EXPECT_EQ(ObjectOf(CreateCompatibleBitmap(paper.dc, 8, 8)).bmBitsPixel, 24);
    EXPECT_EQ(ObjectOf(CreateCompatibleBitmap(HDC{}, 8, 8)).bmBitsPixel, 24);
    // A zero side is not an error: the result is a monochrome bitmap one pixel wide, whatever the
    // depth of the DC.
    const BITMAP empty = ObjectOf(CreateCompatibleBitmap(paper.dc, 0, 5));
    EXPECT_EQ(empty.bmWidth, 1);
    EXPECT_EQ(empty.bmBitsPixel, 1);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    EXPECT_EQ(GetDeviceCaps(paper.dc, BITSPIXEL), 24);
}

TEST_F(GdiTest, DeletedHandlesAreRefused) {
    Paper paper = MakePaper(4, 4, kWhite);
    HBRUSH brush = CreateSolidBrush(kRed);
    ASSERT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    // A dead handle fails at each use with that function's own failure value: null here, 0 from
    // FillRect, CLR_INVALID from the colour calls. The white pixel read afterwards shows that the
    // refused fill drew nothing.
    EXPECT_FALSE(SelectObject(paper.dc, brush));
    const RECT all{0, 0, 4, 4};
    EXPECT_EQ(FillRect(paper.dc, &all, brush), 0);
    EXPECT_EQ(GetPixel(paper.dc, 0, 0), kWhite);

    HDC gone = CreateCompatibleDC(HDC{});
    ASSERT_TRUE(DeleteDC(gone));
    EXPECT_FALSE(DeleteDC(gone));
    // The deleted DC is tried as source and then as destination, since either side alone must be
    // enough to refuse the copy.
    EXPECT_FALSE(BitBlt(paper.dc, 0, 0, 4, 4, gone, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(gone, 0, 0, 4, 4, paper.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(gone, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(gone, kRed), CLR_INVALID);
    EXPECT_FALSE(SelectObject(gone, GetStockObject(BLACK_BRUSH)));

    // A new object never takes the number of a deleted one.
    EXPECT_NE(CreateSolidBrush(kRed), brush);
}

TEST_F(GdiTest, SelectedObjectsStayUntilDeselected) {
    Paper paper = MakePaper(4, 4, kWhite);
    HDC other = CreateCompatibleDC(HDC{});
    // A bitmap lives in one DC at a time and is not deleted while there.
    EXPECT_FALSE(DeleteObject(paper.bitmap));
    EXPECT_FALSE(SelectObject(other, paper.bitmap));
    // A bitmap leaves a DC only when another is selected in its place, so a spare is needed before
    // `other` can take it.
    HGDIOBJ spare = CreateCompatibleBitmap(paper.dc, 4, 4);
    EXPECT_EQ(SelectObject(paper.dc, spare), paper.bitmap);
    EXPECT_TRUE(SelectObject(other, paper.bitmap));

    HFONT font = MakeFont(-13);
    const HGDIOBJ systemFont = SelectObject(other, font);
    EXPECT_EQ(systemFont, GetStockObject(SYSTEM_FONT));
    EXPECT_FALSE(DeleteObject(font));
    // Putting the system font back returns the test's font, which is then held by no DC and can be
    // deleted.
    EXPECT_EQ(SelectObject(other, systemFont), font);
    EXPECT_TRUE(DeleteObject(font));

    // Deleting the DC lets go of what it held.
    EXPECT_TRUE(DeleteDC(other));
    // This bitmap was still selected in `other`, so the deletion succeeds only because DeleteDC
    // released it.
    EXPECT_TRUE(DeleteObject(paper.bitmap));
    // Stock objects are never deleted.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    // DeleteObject reported success for the stock brush, yet the brush must still be there to
    // select.
    EXPECT_TRUE(SelectObject(paper.dc, GetStockObject(WHITE_BRUSH)));
}

TEST_F(GdiTest, SelectObjectReturnsThePreviousOfItsKind) {
    HDC dc = CreateCompatibleDC(HDC{});
    HBRUSH first = CreateSolidBrush(kRed);
    HBRUSH second = CreateSolidBrush(kWhite);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    // A new DC already holds stock objects, so even the first selection has something to return.
    // The pen selected between the two brushes must not disturb the brush slot: the second brush
    // gets `first` back.
    EXPECT_EQ(SelectObject(dc, first), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), second);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
}

TEST_F(GdiTest, WhatAProcessLeavesBehindGoesWithIt) {
    const std::size_t objectsBefore = CurrentGdi().object_count();
    const std::size_t dcsBefore = CurrentGdi().dc_count();
    Paper paper = MakePaper(4, 4, kWhite);
    HBRUSH brush;
    HDC dc;
    HICON icon;
    // The fixture's scope already ties this thread to one process, so the second process is
    // entered on a thread of its own. Its scope ends with the lambda, and the join makes sure that
    // has happened before the checks.
    std::thread([&] {
        Device::HostScope other(device(), u"\\Windows\\other.exe");
        brush = CreateSolidBrush(kRed);
        dc = CreateCompatibleDC(HDC{});
        SelectObject(dc, CreateCompatibleBitmap(dc, 4, 4));
        ICONINFO info;
        // Only the mask is given. A black-and-white icon stacks its AND and XOR halves in it, so
        // eight rows make an icon four pixels high.
        info.hbmMask = CreateBitmap(4, 8, 1, 1, nullptr);
        icon = CreateIconIndirect(&info);
        // Handed to a DC of the process that stays.
        SelectObject(paper.dc, brush);
    }).join();

    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(DestroyIcon(icon));
    // The one object and one DC more are the paper's bitmap and its DC, made after the counts were
    // taken. The brush is not counted, although the paper's DC still paints with it.
    EXPECT_EQ(CurrentGdi().object_count(), objectsBefore + 1);
    EXPECT_EQ(CurrentGdi().dc_count(), dcsBefore + 1);
    // The brush lives on in the DC that holds it.
    ASSERT_TRUE(PatBlt(paper.dc, 0, 0, 4, 4, PATCOPY));
    EXPECT_EQ(GetPixel(paper.dc, 1, 1), kRed);
}

TEST_F(GdiTest, ObjectTableHoldsUpUnderSeveralThreads) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    const std::size_t objectsBefore = CurrentGdi().object_count();
    const std::size_t dcsBefore = CurrentGdi().dc_count();
    // Each thread copies into a row of its own.
    Paper shared = MakePaper(8, kThreads, kWhite);
    std::vector<std::thread> threads;
    // One slot for each thread, so no lock is needed; the slots are read only after the joins.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread has to enter the device itself, before its first drawing call.
            Device::HostScope scope(device());
            for (int i = 0; i < kRounds; ++i) {
                HDC dc = CreateCompatibleDC(HDC{});
                HBITMAP bitmap = CreateCompatibleBitmap(shared.dc, 8, 8);
                HBRUSH brush = CreateSolidBrush(RGB(t, i % 256, 0));
                const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
                const HGDIOBJ oldBrush = SelectObject(dc, brush);
                // The bitmap and brush belong to this thread alone, but `shared.dc` is used by all
                // four threads at once, each copying one line to row `t`.
                const bool drew =
                    PatBlt(dc, 0, 0, 8, 8, PATCOPY) && BitBlt(shared.dc, 0, t, 8, 1, dc, 0, 0, SRCCOPY);
                // Both old objects go back first, because deletion of a selected brush or bitmap
                // is refused and would count as a failure.
                SelectObject(dc, oldBrush);
                SelectObject(dc, oldBitmap);
                const bool freed = DeleteObject(brush) && DeleteObject(bitmap) && DeleteDC(dc);
                if (!oldBitmap || !oldBrush || !drew || !freed)
                    ++failures[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << t;
    // The shared paper accounts for the one extra bitmap and DC; anything more would be left over
    // from the 800 rounds.
    EXPECT_EQ(CurrentGdi().object_count(), objectsBefore + 1);
    EXPECT_EQ(CurrentGdi().dc_count(), dcsBefore + 1);
}

} // namespace
} // namespace gditest
