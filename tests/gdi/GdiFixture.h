#pragma once
// Every drawing test runs on a device of its own, in a temporary root, as a host thread of it. Tests
// paint into DIB sections selected into memory DCs and read pixels back.

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"
#include "tests/common/TempRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace gditest {

// A memory DC with a 24-bit DIB section of its own selected.
struct Paper {
    ce::HDC dc;
    ce::HBITMAP bitmap;
    ce::BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

class GdiTest : public ::testing::Test {
protected:
    GdiTest();

    ce::Device& device() { return m_device; }
    const std::filesystem::path& root() const { return m_root.path(); }

    // Filled with `fill` through the section's bits.
    Paper MakePaper(int width, int height, ce::COLORREF fill);
    // A 1-bit bitmap in a memory DC of its own, all white (1) unless `bits` (rows padded to 16 bits).
    ce::HDC MakeMono(int width, int height, const ce::BYTE* bits = nullptr);
    ce::HFONT MakeFont(ce::LONG height, ce::LONG weight = ce::FW_NORMAL,
                       ce::BYTE quality = ce::ANTIALIASED_QUALITY);
    // Empty when both papers hold the same picture; otherwise where and how they first differ.
    static std::string FirstDifference(const Paper& a, const Paper& b);
    // The smallest rectangle holding every pixel that is not `background`; empty when there is none.
    static ce::RECT InkBounds(const Paper& paper, ce::COLORREF background);

private:
    travona::testing::TempRoot m_root;
    ce::Device m_device;
    ce::Device::HostScope m_scope;
};

} // namespace gditest
