/*
 * Turns an image into a bitmap file on the device. WritePictureFile creates the file, asks the
 * image for its size, has DrawRows paint it into an off-screen section and copy the pixel rows
 * out, then has BitmapFileBytes put the two headers in front. InfoHeader describes both the
 * section and the file, so the copied rows are stored without conversion.
 */
#include "contactpicture/PictureFile.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"

#include <cstring>

namespace facefetch {

namespace {

constexpr ce::DWORD kFileHeaderSize = sizeof(ce::BITMAPFILEHEADER);
constexpr ce::DWORD kInfoHeaderSize = sizeof(ce::BITMAPINFOHEADER);

ce::BITMAPINFOHEADER InfoHeader(int width, int height) {
    ce::BITMAPINFOHEADER header;
    header.biSize = kInfoHeaderSize;
    header.biWidth = width;
    header.biHeight = height; // positive: bottom-up
    header.biPlanes = 1;
    header.biBitCount = kBitsPerPixel;
    header.biCompression = ce::BI_RGB;
    return header;
}

// Appends the object's bytes exactly as they lie in memory, so T must be a plain struct whose
// packing and byte order already match the file format.
template <class T> void Append(std::vector<ce::BYTE>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const ce::BYTE*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The image drawn into a section of its own size; zero rows (black) when it cannot be drawn.
std::vector<ce::BYTE> DrawRows(ce::IImage& image, int width, int height) {
    // Must equal the section's own row size, since the memcpy below reads rows.size() bytes from
    // it. DIB rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes and occupy 12.
    const std::size_t stride = static_cast<std::size_t>(ce::Surface::StrideFor(width));
    std::vector<ce::BYTE> rows(stride * static_cast<std::size_t>(height));
    ce::HDC screen = ce::GetDC(ce::HWND{});
    ce::BITMAPINFO info{};
    info.bmiHeader = InfoHeader(width, height);
    info.bmiHeader.biXPelsPerMeter = kPixelsPerMetre;
    info.bmiHeader.biYPelsPerMeter = kPixelsPerMetre;
    void* bits = nullptr;
    ce::HBITMAP section;
    if (screen)
        section = ce::CreateDIBSection(screen, &info, ce::DIB_RGB_COLORS, &bits, ce::HANDLE{}, 0);
    if (section && bits) {
        if (ce::HDC memory = ce::CreateCompatibleDC(screen)) {
            ce::HGDIOBJ previous = ce::SelectObject(memory, section);
            if (previous) {
                ce::RECT whole{0, 0, width, height};
                image.Draw(memory, &whole, nullptr);
                // A bitmap should not be deleted while a context has it selected, so the old one
                // goes back first.
                ce::SelectObject(memory, previous);
            }
            ce::DeleteDC(memory);
        }
        std::memcpy(rows.data(), bits, rows.size());
    }
    if (screen)
        ce::ReleaseDC(ce::HWND{}, screen);
    if (section)
        ce::DeleteObject(section);
    return rows;
}

} // namespace

std::vector<ce::BYTE> BitmapFileBytes(int width, int height, std::span<const ce::BYTE> rows) {
    ce::BITMAPFILEHEADER file;
    file.bfType = kBitmapFileType;
    // With the usual 14-byte and 40-byte headers, a 2 by 2 picture has 8-byte rows, so 16 bytes of
    // pixels, offset 54 and size 70.
    file.bfSize = static_cast<ce::DWORD>(kFileHeaderSize + kInfoHeaderSize + rows.size());
    file.bfOffBits = kFileHeaderSize + kInfoHeaderSize;
    std::vector<ce::BYTE> out;
    out.reserve(file.bfSize);
    Append(out, file);
    Append(out, InfoHeader(width, height));
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

bool WritePictureFile(const std::u16string& path, ce::IImage& image) {
    // Truncates an earlier picture before the image is measured, so an image without a usable size
    // gives false and leaves an empty file.
    ce::HANDLE file = ce::CreateFile(path.c_str(), ce::GENERIC_WRITE, ce::FILE_SHARE_READ, nullptr,
                                     ce::CREATE_ALWAYS, ce::FILE_ATTRIBUTE_NORMAL, ce::HANDLE{});
    if (file == ce::INVALID_HANDLE_VALUE)
        return false;
    ce::ImageInfo info;
    bool ok = ce::SUCCEEDED(image.GetImageInfo(&info)) && info.Width > 0 && info.Height > 0;
    if (ok) {
        const int width = static_cast<int>(info.Width);
        const int height = static_cast<int>(info.Height);
        std::vector<ce::BYTE> bytes = BitmapFileBytes(width, height, DrawRows(image, width, height));
        ce::DWORD written = 0;
        ok = ce::WriteFile(file, bytes.data(), static_cast<ce::DWORD>(bytes.size()), &written, nullptr) &&
             written == bytes.size();
    }
    ce::CloseHandle(file);
    return ok;
}

} // namespace facefetch
