/*
 * Keeps GDI objects, DCs and icons in three handle tables, where each entry carries the process
 * that made it or no owner. Lookups hand out shared pointers, so a caller can go on using an
 * object after its handle is removed. Creating a DC adds a selection to the default objects it
 * starts with, Select moves that count from the old object to the new, and deleting the DC gives
 * it back; Delete relies on these counts to refuse objects in use. The counts change under
 * m_selectionLock, so a new path that selects or releases objects has to take it too. When a
 * process ends, a hook removes what it owned, DCs before objects.
 */
#include "platform/gdi/GdiState.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <iterator>

namespace ce {

namespace {

constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kDarkGrey = 0x404040;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

constexpr char16_t kSystemFace[] = u"Tahoma";

LOGFONT SystemLogFont() {
    LOGFONT lf;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // std::end of the array lies past its terminating zero, so the zero is copied too and ends the
    // face name.
    std::copy(std::begin(kSystemFace), std::end(kSystemFace), lf.lfFaceName);
    return lf;
}

// Owner of the stock objects and of whatever is made outside a device thread. ReleaseProcess
// removes by process id, so a non-zero id leaves these entries in place.
constexpr DWORD kNoOwner = 0;

// What a program makes is its process's; the phone frees it when the process ends.
DWORD CallerProcess() {
    // The thread is checked first, so CurrentProcess is asked only on a device thread.
    return OnDeviceThread() ? CurrentProcess().id() : kNoOwner;
}

template <class T> std::shared_ptr<T> As(std::shared_ptr<GdiObject> object, GdiObjectType type) {
    // The static cast below checks nothing, so the type has to be compared first. A pen's handle
    // given to FindBrush thus gives null, just like an unknown one.
    if (!object || object->type() != type)
        return nullptr;
    return std::static_pointer_cast<T>(std::move(object));
}

} // namespace

GdiState::GdiState(Device& device) : GdiState(FontLibrary::DefaultDirectories()) {
    // The other constructor has finished by now, so the hook finds the tables and stock objects in
    // place. It holds a bare `this`, so the state has to live as long as the hook can be called.
    device.AddProcessExitHook([this](Process& process) { ReleaseProcess(process.id()); });
}

GdiState::GdiState(std::vector<std::filesystem::path> fontDirectories) : m_fonts(std::move(fontDirectories)) {
    AddStock(WHITE_BRUSH, std::make_shared<Brush>(Brush::Style::Solid, kWhite));
    AddStock(LTGRAY_BRUSH, std::make_shared<Brush>(Brush::Style::Solid, kLightGrey));
    AddStock(GRAY_BRUSH, std::make_shared<Brush>(Brush::Style::Solid, kGrey));
    AddStock(DKGRAY_BRUSH, std::make_shared<Brush>(Brush::Style::Solid, kDarkGrey));
    AddStock(BLACK_BRUSH, std::make_shared<Brush>(Brush::Style::Solid, kBlack));
    AddStock(NULL_BRUSH, std::make_shared<Brush>(Brush::Style::Null, kBlack));
    AddStock(WHITE_PEN, std::make_shared<Pen>(Pen::Style::Solid, 1, kWhite));
    AddStock(BLACK_PEN, std::make_shared<Pen>(Pen::Style::Solid, 1, kBlack));
    AddStock(NULL_PEN, std::make_shared<Pen>(Pen::Style::Null, 1, kBlack));
    const LOGFONT system = SystemLogFont();
    AddStock(SYSTEM_FONT, std::make_shared<Font>(system, m_fonts.Strike(system)));

    // Every fresh memory DC holds this one 1 x 1 monochrome bitmap.
    auto bitmap = std::make_shared<Bitmap>(std::make_shared<MonoSurface>(1, 1));
    bitmap->set_stock();
    // Kept outside m_stock, so Stock cannot return it; programs meet its handle when they select
    // another bitmap into a fresh memory DC.
    m_defaultBitmap = Selection<Bitmap>{HGDIOBJ{m_objects.Add(bitmap, kNoOwner)}, bitmap};
}

void GdiState::AddStock(int index, std::shared_ptr<GdiObject> object) {
    // Marked before it enters the table, so that nobody can find it by handle while it still looks
    // deletable. The index must be below kStockCount, as the array access does not check it.
    object->set_stock();
    m_stock[static_cast<std::size_t>(index)] = HGDIOBJ{m_objects.Add(std::move(object), kNoOwner)};
}

HGDIOBJ GdiState::Add(std::shared_ptr<GdiObject> object) {
    return HGDIOBJ{m_objects.Add(std::move(object), CallerProcess())};
}

std::shared_ptr<GdiObject> GdiState::Object(HGDIOBJ handle) const {
    return m_objects.Find(handle.value);
}

std::shared_ptr<Bitmap> GdiState::FindBitmap(HGDIOBJ handle) const {
    return As<Bitmap>(Object(handle), GdiObjectType::Bitmap);
}
std::shared_ptr<Brush> GdiState::FindBrush(HGDIOBJ handle) const {
    return As<Brush>(Object(handle), GdiObjectType::Brush);
}
std::shared_ptr<Pen> GdiState::FindPen(HGDIOBJ handle) const {
    return As<Pen>(Object(handle), GdiObjectType::Pen);
}
std::shared_ptr<Font> GdiState::FindFont(HGDIOBJ handle) const {
    return As<Font>(Object(handle), GdiObjectType::Font);
}

// The lock spans the check and the removal, so Select cannot pick the object up in between. A
// stock object reports success but stays; a selected one is refused until its DC lets go of it.
bool GdiState::Delete(HGDIOBJ handle) {
    std::lock_guard guard(m_selectionLock);
    auto object = m_objects.Find(handle.value);
    if (!object)
        return false;
    if (object->stock())
        return true;
    if (object->selections() > 0)
        return false;
    m_objects.Remove(handle.value);
    return true;
}

HGDIOBJ GdiState::Stock(int index) const {
    // Slots that no AddStock call filled still hold a default handle, and that is what such an
    // index returns.
    if (index < 0 || static_cast<std::size_t>(index) >= kStockCount)
        return HGDIOBJ{};
    return m_stock[static_cast<std::size_t>(index)];
}

// Looks the objects up without counting them; the creating method has to add the selections while
// it holds the lock.
DeviceContext::Defaults GdiState::Defaults() const {
    DeviceContext::Defaults d;
    d.bitmap = m_defaultBitmap;
    d.brush = Selection<Brush>{m_stock[WHITE_BRUSH], FindBrush(m_stock[WHITE_BRUSH])};
    d.pen = Selection<Pen>{m_stock[BLACK_PEN], FindPen(m_stock[BLACK_PEN])};
    d.font = Selection<Font>{m_stock[SYSTEM_FONT], FindFont(m_stock[SYSTEM_FONT])};
    return d;
}

HDC GdiState::CreateMemoryDC() {
    std::lock_guard guard(m_selectionLock);
    DeviceContext::Defaults d = Defaults();
    // Stock objects are counted as well, although Delete ignores their counts, because
    // ReleaseSelectionsLocked subtracts one for each without asking whether it is stock.
    d.bitmap.object->AddSelection();
    d.brush.object->AddSelection();
    d.pen.object->AddSelection();
    d.font.object->AddSelection();
    return HDC{m_dcs.Add(std::make_shared<DeviceContext>(std::move(d)), CallerProcess())};
}

HDC GdiState::CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT origin, RECT clip,
                              SurfaceCatchUp::Hook catchUp) {
    if (!surface)
        return HDC{};
    std::lock_guard guard(m_selectionLock);
    DeviceContext::Defaults d = Defaults();
    // The bitmap is not counted here, since ReleaseSelectionsLocked gives a bitmap back only for
    // memory DCs. CreateLazySurfaceDC follows the same rule.
    d.brush.object->AddSelection();
    d.pen.object->AddSelection();
    d.font.object->AddSelection();
    auto pending = catchUp ? std::make_shared<SurfaceCatchUp>(std::move(catchUp)) : nullptr;
    return HDC{m_dcs.Add(std::make_shared<DeviceContext>(std::move(d), std::move(surface), origin, clip,
                                                         std::move(pending)),
                         CallerProcess())};
}

HDC GdiState::CreateLazySurfaceDC(DeviceContext::SurfaceSource source) {
    if (!source)
        return HDC{};
    std::lock_guard guard(m_selectionLock);
    DeviceContext::Defaults d = Defaults();
    d.brush.object->AddSelection();
    d.pen.object->AddSelection();
    d.font.object->AddSelection();
    return HDC{m_dcs.Add(std::make_shared<DeviceContext>(std::move(d), std::move(source)), CallerProcess())};
}

std::shared_ptr<DeviceContext> GdiState::Dc(HDC handle) const {
    return m_dcs.Find(handle.value);
}

// The caller must already hold m_selectionLock; it is a plain mutex, so taking it again here would
// block. The decrements have to mirror what the creating methods and SwapLocked added.
void GdiState::ReleaseSelectionsLocked(DeviceContext& dc) {
    if (dc.memory())
        if (auto bitmap = dc.bitmap().object)
            bitmap->RemoveSelection();
    dc.brush().object->RemoveSelection();
    dc.pen().object->RemoveSelection();
    dc.font().object->RemoveSelection();
}

bool GdiState::DeleteDC(HDC handle) {
    std::lock_guard guard(m_selectionLock);
    // Taking the DC out of the table first makes a second call with the same handle return false,
    // so its selections are given back only once.
    auto dc = m_dcs.Remove(handle.value);
    if (!dc)
        return false;
    ReleaseSelectionsLocked(*dc);
    return true;
}

void GdiState::ReleaseProcess(DWORD processId) {
    std::lock_guard guard(m_selectionLock);
    // DCs first, so that the objects they held are free to go. An object that another process's DC
    // still holds stays alive for that DC, but its handle is gone.
    for (const auto& dc : m_dcs.RemoveOwnedBy(processId))
        ReleaseSelectionsLocked(*dc);
    m_objects.RemoveOwnedBy(processId);
    m_icons.RemoveOwnedBy(processId);
}

template <class T> HGDIOBJ GdiState::SwapLocked(DeviceContext& dc, Selection<T> next) {
    // The new object is counted before the old one is released, so choosing the same brush again
    // goes from 1 to 2 and back to 1 without touching 0.
    next.object->AddSelection();
    Selection<T> previous = dc.Select(std::move(next));
    if (previous.object)
        previous.object->RemoveSelection();
    return previous.handle;
}

HGDIOBJ GdiState::Select(HDC dcHandle, HGDIOBJ handle) {
    std::lock_guard guard(m_selectionLock);
    auto dc = m_dcs.Find(dcHandle.value);
    auto object = m_objects.Find(handle.value);
    if (!dc || !object)
        return HGDIOBJ{};
    switch (object->type()) {
    case GdiObjectType::Bitmap: {
        // Bitmaps go into memory DCs only, and into one at a time.
        if (!dc->memory())
            return HGDIOBJ{};
        // Has to come before the next test: the bitmap is already counted for this DC, and that
        // test would refuse it.
        if (dc->bitmap().handle == handle)
            return handle;
        // A bitmap held by one DC has a count of 1 and is refused by a second until the first
        // selects another. The stock bitmap is exempt, as many fresh memory DCs hold it together.
        if (!object->stock() && object->selections() > 0)
            return HGDIOBJ{};
        return SwapLocked(*dc, Selection<Bitmap>{handle, std::static_pointer_cast<Bitmap>(object)});
    }
    case GdiObjectType::Brush:
        return SwapLocked(*dc, Selection<Brush>{handle, std::static_pointer_cast<Brush>(object)});
    case GdiObjectType::Pen:
        return SwapLocked(*dc, Selection<Pen>{handle, std::static_pointer_cast<Pen>(object)});
    case GdiObjectType::Font:
        return SwapLocked(*dc, Selection<Font>{handle, std::static_pointer_cast<Font>(object)});
    }
    return HGDIOBJ{};
}

// Icons are not selected into DCs, so they need neither counts nor the selection lock. The pointer
// from FindIcon keeps an icon alive for a drawing in progress even if DestroyIcon removes its
// handle meanwhile.
HICON GdiState::AddIcon(std::shared_ptr<Icon> icon) {
    return HICON{m_icons.Add(std::move(icon), CallerProcess())};
}
std::shared_ptr<Icon> GdiState::FindIcon(HICON handle) const {
    return m_icons.Find(handle.value);
}
bool GdiState::DestroyIcon(HICON handle) {
    return m_icons.Remove(handle.value) != nullptr;
}

GdiState& CurrentGdi() {
    return CurrentDevice().service<GdiState>();
}

} // namespace ce
