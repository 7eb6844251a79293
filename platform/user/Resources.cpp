/*
 * Finds resource templates by module and id, and draws icons from them. A lookup turns the module
 * handle into a resource table, through the loaded libraries first and then through the process's
 * image name, and searches that table by id. Tables sit in a per-device service behind one mutex,
 * and have to be registered before a lookup can find them. Icon loading adds a drawing step: the
 * template is painted into a colour bitmap and a mask, which are then joined into a new icon.
 */
#include "platform/user/Resources.h"

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/ImageFile.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Strings.h"
#include "platform/user/LibraryImages.h"
#include "platform/user/User.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace ce {

namespace {

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kBaseDpi = 96;
constexpr std::u16string_view kIconFace = u"Tahoma";

// The resource tables of the device's images, and which image each process runs (read once from its
// image file, which does not change under a running process).
class ImageResources final : public DeviceService {
public:
    explicit ImageResources(Device& device) {
        // Drops the cached name when its process ends, so the cache does not grow and a later
        // process with the same id cannot pick up an old image. The hook holds this object's
        // address, so the service must still exist whenever the hook runs.
        device.AddProcessExitHook([this](Process& process) {
            std::lock_guard guard(m_lock);
            m_processImages.erase(process.id());
        });
    }

    void Register(const std::u16string& imageName, ResourceTable table) {
        std::lock_guard guard(m_lock);
        // The key is case-folded, as in OfImage, so names differing only in case share one entry.
        // Registering a name again replaces its table.
        m_tables[FoldedCopy(imageName)] = table;
    }

    std::optional<ResourceTable> OfImage(const std::u16string& imageName) {
        std::lock_guard guard(m_lock);
        auto it = m_tables.find(FoldedCopy(imageName));
        if (it == m_tables.end())
            return std::nullopt;
        return it->second;
    }

    std::optional<ResourceTable> OfProcess(Device& device, DWORD processId) {
        std::u16string image;
        {
            // The mutex is not recursive and is held only around the maps. It is released while
            // the image file is read, so slow file access does not hold up other lookups. Two
            // threads may both miss and read the same file, and the second simply stores the name
            // again.
            std::lock_guard guard(m_lock);
            if (auto it = m_processImages.find(processId); it != m_processImages.end())
                image = it->second;
        }
        // An empty name means not cached yet. Failures are not stored, so a later call tries
        // again.
        if (image.empty()) {
            const auto process = device.FindProcess(processId);
            if (!process)
                return std::nullopt;
            image = ReadImageName(device.files(), process->exe_path()).value_or(u"");
            if (image.empty())
                return std::nullopt;
            std::lock_guard guard(m_lock);
            m_processImages[processId] = image;
        }
        std::lock_guard guard(m_lock);
        auto it = m_tables.find(image);
        if (it == m_tables.end())
            return std::nullopt;
        return it->second;
    }

private:
    std::mutex m_lock;
    std::map<std::u16string, ResourceTable> m_tables;
    std::map<DWORD, std::u16string> m_processImages;
};

// A handle that is no loaded library is taken as a process id, and null stands for the calling
// process. Libraries are tried first because both kinds of handle arrive in the same type.
std::optional<ResourceTable> TableOf(HINSTANCE module) {
    if (const LibraryImage* library = FindLoadedLibrary(module))
        return library->resources;
    Device& device = CurrentDevice();
    const DWORD process = module ? module.value : CurrentProcess().id();
    return device.service<ImageResources>().OfProcess(device, process);
}

// The pointer leads into the registered data behind the span, not into the span itself. It
// therefore stays valid after the caller's local copy of the table is gone. With duplicate ids the
// first entry wins.
template <class T> const T* FindById(std::span<const T> items, WORD id) {
    auto it = std::find_if(items.begin(), items.end(), [id](const T& item) { return item.id == id; });
    return it == items.end() ? nullptr : &*it;
}

int ScreenScale() {
    HDC dc = CreateCompatibleDC(HDC{});
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : kBaseDpi;
    if (dc)
        DeleteDC(dc);
    // Whole multiples only, never below 1: 96 dpi gives 1, 131 gives 1 and 192 gives 2.
    return std::max(1, dpi / kBaseDpi);
}

// A GDI object of the calling process, deleted when the scope ends.
class OwnedObject {
public:
    explicit OwnedObject(HGDIOBJ object) : m_object(object) {}
    ~OwnedObject() {
        if (m_object)
            DeleteObject(m_object);
    }
    // Not copyable, since two owners would delete the same object twice.
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    HGDIOBJ get() const { return m_object; }

private:
    HGDIOBJ m_object;
};

class MemoryDC {
public:
    MemoryDC() : m_dc(CreateCompatibleDC(HDC{})) {}
    ~MemoryDC() {
        if (m_dc)
            DeleteDC(m_dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

// The tile leaves its four corners out, a pixel per 8 of size, so icons read as rounded.
void ForEachTileRow(int size, const std::function<void(int y, int left, int right)>& row) {
    // At size 32 the corner is 4: row 0 runs from 4 to 28, row 3 from 1 to 31, and rows 4 to 27
    // take the full width. The bottom rows mirror the top ones. The right end is exclusive.
    const int corner = std::max(1, size / 8);
    for (int y = 0; y < size; ++y) {
        const int fromEdge = std::min(y, size - 1 - y);
        const int inset = fromEdge < corner ? corner - fromEdge : 0;
        row(y, inset, size - inset);
    }
}

} // namespace

void RegisterImageResources(Device& device, const std::u16string& imageName, ResourceTable table) {
    device.service<ImageResources>().Register(imageName, table);
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, WORD id) {
    const auto table = TableOf(module);
    return table ? FindById(table->dialogs, id) : nullptr;
}

const MenuTemplate* FindMenuTemplate(HINSTANCE module, WORD id) {
    const auto table = TableOf(module);
    return table ? FindById(table->menus, id) : nullptr;
}

const IconTemplate* FindIconTemplate(HINSTANCE module, WORD id) {
    const auto table = TableOf(module);
    return table ? FindById(table->icons, id) : nullptr;
}

namespace {
// Compares ids rather than taking the first entry, so tables need not be sorted.
const IconTemplate* LowestIcon(const std::optional<ResourceTable>& table) {
    if (!table || table->icons.empty())
        return nullptr;
    return &*std::min_element(table->icons.begin(), table->icons.end(),
                              [](const IconTemplate& a, const IconTemplate& b) { return a.id < b.id; });
}
} // namespace

const IconTemplate* FirstIconTemplate(HINSTANCE module) { return LowestIcon(TableOf(module)); }

const IconTemplate* FirstIconTemplateOfImage(const std::u16string& imageName) {
    // A registered table settles the answer even when it has no icons; the library images are
    // asked only when the name is not registered.
    if (auto table = CurrentDevice().service<ImageResources>().OfImage(imageName))
        return LowestIcon(table);
    return LowestIcon(LibraryResourcesOfImage(imageName));
}

int LargeIconSize() { return kLargeIcon * ScreenScale(); }
int SmallIconSize() { return kSmallIcon * ScreenScale(); }

// The zero width and height are what make LoadImage choose the large icon size.
HICON LoadIcon(HINSTANCE module, LPCWSTR name) { return LoadImage(module, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE); }

HICON LoadImage(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT) {
    // Null needs its own test because it also passes IS_INTRESOURCE, its upper bits being zero.
    // Names given as strings are refused.
    if (type != IMAGE_ICON || !name || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HICON{};
    }
    const IconTemplate* art = FindIconTemplate(module, RESOURCE_ID(name));
    if (!art) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return HICON{};
    }
    // Icons are square, so the larger side decides: 16 by 24 gives 24. When neither side is
    // positive, the large size applies.
    const int size = std::max(cx, cy) > 0 ? std::max(cx, cy) : LargeIconSize();
    return CreateIconFromTemplate(*art, size);
}

HICON CreateIconFromTemplate(const IconTemplate& art, int size) {
    if (size < 1 || size > 256)
        return HICON{};
    // The DCs are declared before the bitmaps, so on every return the bitmaps are deleted first
    // and the DCs last.
    MemoryDC colourDc;
    MemoryDC maskDc;
    if (!colourDc.get() || !maskDc.get())
        return HICON{};
    BITMAPINFO info;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    OwnedObject colour(CreateDIBSection(colourDc.get(), &info, DIB_RGB_COLORS, &bits, HANDLE{}, 0));
    OwnedObject mask(CreateBitmap(size, size, 1, 1, nullptr));
    if (!colour.get() || !mask.get())
        return HICON{};
    // The previous objects are kept so that both bitmaps can be taken out of their DCs before the
    // icon is made and the bitmaps are deleted.
    const HGDIOBJ oldColour = SelectObject(colourDc.get(), colour.get());
    const HGDIOBJ oldMask = SelectObject(maskDc.get(), mask.get());
    // Outside the tile the mask keeps the destination and the colour leaves it as it is.
    PatBlt(colourDc.get(), 0, 0, size, size, BLACKNESS);
    PatBlt(maskDc.get(), 0, 0, size, size, WHITENESS);
    {
        OwnedObject face(CreateSolidBrush(art.face));
        ForEachTileRow(size, [&](int y, int left, int right) {
            const RECT line{left, y, right, y + 1};
            FillRect(colourDc.get(), &line, face.get());
            // Black in the mask marks the pixels where the icon covers the destination, so the
            // mask must follow the same row spans as the colour.
            PatBlt(maskDc.get(), left, y, right - left, 1, BLACKNESS);
        });
    }
    if (!art.glyph.empty()) {
        LOGFONT lf{};
        // A negative height asks for the character height without internal leading. Size 32 gives
        // -18, and the lower limit of 1 keeps tiny icons from passing 0, which would mean a
        // default height.
        lf.lfHeight = -std::max(1, size * 9 / 16);
        lf.lfWeight = FW_BOLD;
        lf.lfQuality = ANTIALIASED_QUALITY;
        // The zeroed structure supplies the terminator after the copied name.
        std::copy(kIconFace.begin(), kIconFace.end(), lf.lfFaceName);
        OwnedObject font(CreateFontIndirect(&lf));
        const HGDIOBJ oldFont = SelectObject(colourDc.get(), font.get());
        SetBkMode(colourDc.get(), TRANSPARENT);
        SetTextColor(colourDc.get(), art.ink);
        RECT box{0, 0, size, size};
        const std::u16string glyph(art.glyph);
        DrawText(colourDc.get(), glyph.c_str(), static_cast<int>(glyph.size()), &box,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // The font must leave the DC before its owner deletes it at the end of this block.
        SelectObject(colourDc.get(), oldFont);
    }
    SelectObject(colourDc.get(), oldColour);
    SelectObject(maskDc.get(), oldMask);
    ICONINFO icon;
    icon.fIcon = TRUE;
    icon.hbmMask = mask.get();
    icon.hbmColor = colour.get();
    // Both bitmaps are deleted on return, so the icon has to hold its own copies of them.
    return CreateIconIndirect(&icon);
}

} // namespace ce
