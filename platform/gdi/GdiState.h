#pragma once
// The drawing state of one device: its GDI objects, DCs and icons with their handles, the stock
// objects, and the fonts with their glyph caches. What a process made and left behind is freed when
// the process ends, as on the phone. Handles are looked up under the tables' own locks;
// choosing and deleting selected objects goes through one selection lock, so that "a bitmap is in one
// DC at a time" and "a selected object is not deleted" hold whatever the threads do.

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontLibrary.h"
#include "platform/gdi/GdiObject.h"
#include "platform/kernel/HandleTable.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/SectionMemory.h"
#include "platform/kernel/Device.h"

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace ce {

class GdiState final : public DeviceService {
public:
    explicit GdiState(Device& device);
    // A state of its own, not tied to a device's processes, with fonts looked for in `fontDirectories`.
    explicit GdiState(std::vector<std::filesystem::path> fontDirectories = FontLibrary::DefaultDirectories());

    FontLibrary& fonts() { return m_fonts; }

    HGDIOBJ Add(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> Object(HGDIOBJ handle) const;
    std::shared_ptr<Bitmap> FindBitmap(HGDIOBJ handle) const;
    std::shared_ptr<Brush> FindBrush(HGDIOBJ handle) const;
    std::shared_ptr<Pen> FindPen(HGDIOBJ handle) const;
    std::shared_ptr<Font> FindFont(HGDIOBJ handle) const;
    bool Delete(HGDIOBJ handle);
    HGDIOBJ Stock(int index) const;

    HDC CreateMemoryDC();
    HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip,
                        SurfaceCatchUp::Hook catchUp = nullptr);
    HDC CreateLazySurfaceDC(DeviceContext::SurfaceSource source);
    std::shared_ptr<DeviceContext> Dc(HDC handle) const;
    bool DeleteDC(HDC handle);
    // The object of that kind that was selected before, or a null handle when the choice is refused.
    HGDIOBJ Select(HDC dc, HGDIOBJ object);

    HICON AddIcon(std::shared_ptr<Icon> icon);
    std::shared_ptr<Icon> FindIcon(HICON handle) const;
    bool DestroyIcon(HICON handle);

    // Frees every object, DC and icon the process made.
    void ReleaseProcess(DWORD processId);

    // Where DIB sections get their memory, and freed ones leave it for the next.
    SectionMemory& section_memory() { return *m_sectionMemory; }

    std::size_t object_count() const { return m_objects.size(); }
    std::size_t dc_count() const { return m_dcs.size(); }
    std::size_t icon_count() const { return m_icons.size(); }

private:
    static constexpr std::size_t kStockCount = 14;
    static constexpr std::uint32_t kFirstObject = 0x00010000;
    static constexpr std::uint32_t kFirstDc = 0x00100000;
    static constexpr std::uint32_t kFirstIcon = 0x00200000;

    void AddStock(int index, std::shared_ptr<GdiObject> object);
    DeviceContext::Defaults Defaults() const;
    template <class T> HGDIOBJ SwapLocked(DeviceContext& dc, Selection<T> next);
    void ReleaseSelectionsLocked(DeviceContext& dc);

    // Declared first so that it goes last: fonts refer to its strikes.
    FontLibrary m_fonts;
    mutable std::mutex m_selectionLock;
    HandleTable<GdiObject> m_objects{kFirstObject};
    HandleTable<DeviceContext> m_dcs{kFirstDc};
    HandleTable<Icon> m_icons{kFirstIcon};
    std::array<HGDIOBJ, kStockCount> m_stock{};
    Selection<Bitmap> m_defaultBitmap;
    std::shared_ptr<SectionMemory> m_sectionMemory = std::make_shared<SectionMemory>();
};

// The calling thread's device's drawing state.
GdiState& CurrentGdi();

} // namespace ce
