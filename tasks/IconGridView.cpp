/*
 * Shows one of four item sources as pages of icons and turns pen strokes into page flips or
 * actions. LoadContent fills m_items, Layout gives each item its rectangles, and both painting and
 * hit testing start at m_first, so Layout must have run before either is useful. Pen down records
 * the item and the start point, a move may change m_first and start a flip, and pen up acts only
 * if the stroke did not flip. A flip slides two prepared pictures on a timer and ends with an
 * ordinary repaint.
 */
#include "tasks/IconGridView.h"

#include "tasks/HomeContent.h"
#include "tasks/LaunchTarget.h"
#include "tasks/LauncherContent.h"
#include "tasks/TaskCloser.h"
#include "tasks/TaskContent.h"
#include "tasks/TaskwardenIds.h"
#include "tasks/skin/OffscreenBuffer.h"

#include <algorithm>

namespace taskwarden {

namespace {

constexpr int kItemBackgroundId = 10;
constexpr int kPressedId = 11;
constexpr int kBadgeId = 22;
constexpr int kCell = 42;
constexpr int kLabelHeight = 15;
constexpr int kBadgeInset = 12;
constexpr int kSwipeUnits = 5;
constexpr int kFlipStepUnits = 15;
constexpr const char16_t* kContactsProgram = u"\\Windows\\poutlook.exe";

// perPage is both the paging step and the distance at which cells repeat in Layout. iconTop is in
// unscaled units, which Layout multiplies by the skin's scale.
struct GridShape {
    int columns, rows, perPage, iconTop;
};

GridShape ShapeOf(ScreenLayout layout) {
    switch (layout) {
    case ScreenLayout::Landscape:
        return {4, 2, 8, 2};
    case ScreenLayout::LargeSquare:
        return {4, 2, 8, 8};
    case ScreenLayout::SmallSquare:
        return {4, 2, 6, 2};
    case ScreenLayout::Portrait:
        break;
    }
    return {3, 3, 9, 4};
}

// The cast to short keeps the sign: with the pen captured, a point left of the window arrives as a
// negative word, so 0xFFFB must read as -5 and not 65531.
int XOf(ce::LPARAM lParam) { return static_cast<short>(lParam & 0xFFFF); }
int YOf(ce::LPARAM lParam) { return static_cast<short>((lParam >> 16) & 0xFFFF); }

} // namespace

// The two pictures of a page flip: the screen as it was and the page that slides in.
struct CIconGridView::Flip {
    Flip(ce::HDC target, int width, int height) : old(target, width, height), next(target, width, height) {}
    OffscreenBuffer old;
    OffscreenBuffer next;
    // 0 slides both pictures to the right; the other direction slides them to the left. The offset
    // is how many pixels of the new page are uncovered.
    int direction = 0;
    int offset = 0;
};

CIconGridView::CIconGridView(const TaskSkin& skin, GridMode mode, support::SkinImage& strip)
    : CSkinView(skin, skin.settings().contentColour), m_mode(mode), m_strip(strip) {}

CIconGridView::~CIconGridView() = default;

bool CIconGridView::Create(const char16_t* name, ce::HWND owner, ce::UINT id, Shown shown) {
    // A picture that cannot be loaded marks the view as failed but does not end this method early.
    // The pen handlers do nothing while failed() holds.
    if (!skin().LoadImage(Pack::General, kItemBackgroundId, m_itemBackground))
        set_failed();
    if (m_mode == GridMode::Home)
        LoadContent();
    if (m_mode == GridMode::Tasks && !skin().LoadImage(Pack::General, kBadgeId, m_badge))
        set_failed();
    return CSkinView::Create(name, owner, id, shown);
}

int CIconGridView::items_per_page() const { return ShapeOf(skin().Screen().layout).perPage; }

void CIconGridView::LoadContent() {
    RemoveItems();
    // One DC for every icon of the load: a DC on the whole screen costs a composition of the screen,
    // and the Home view loads before its window exists.
    const ce::HWND dcWindow = m_hWnd;
    const ce::HDC screen = ce::GetDC(dcWindow);
    switch (m_mode) {
    case GridMode::Home:
        LoadHomeItems(m_items, skin(), screen);
        break;
    case GridMode::Programs:
        LoadProgramItems(m_items, skin(), screen);
        break;
    case GridMode::ControlPanel:
        LoadControlPanelItems(m_items, skin(), m_hWnd, screen);
        break;
    case GridMode::Tasks:
        LoadTaskItems(m_items, skin(), owner(), screen);
        break;
    }
    ce::ReleaseDC(dcWindow, screen);
    m_loaded = true;
    if (m_mode == GridMode::ControlPanel || m_mode == GridMode::Tasks) {
        Layout();
        Invalidate(ce::FALSE);
    }
}

void CIconGridView::ReloadHome() {
    // LoadContent leaves m_first as it is, so the reset belongs here. At zero, Layout also skips
    // its page correction.
    m_first = 0;
    LoadContent();
    Layout();
    Invalidate(ce::FALSE);
}

void CIconGridView::Layout() {
    const ScreenLayout layout = skin().Screen().layout;
    const GridShape shape = ShapeOf(layout);
    const int s = skin().scale();
    ce::RECT client{};
    // Without a window the rectangle stays zero and the cells come out useless, so Layout has to
    // run again once the window exists.
    if (m_hWnd)
        GetClientRect(&client);
    const int columnWidth = (client.right - client.left) / shape.columns;
    const int rowHeight = (client.bottom - client.top) / shape.rows;
    for (std::size_t k = 0; k < m_items.size(); ++k) {
        GridItem& item = m_items[k];
        const auto perPage = static_cast<std::size_t>(shape.perPage);
        // Items on later pages reuse the cell of the item one page earlier: with nine per page,
        // item 9 copies item 0 and item 18 copies item 9. The ascending loop guarantees that the
        // source is already computed.
        if (k >= perPage) {
            item.iconRect = m_items[k - perPage].iconRect;
            item.labelRect = m_items[k - perPage].labelRect;
            continue;
        }
        const int column = static_cast<int>(k) % shape.columns, row = static_cast<int>(k) / shape.columns;
        // Centres the icon cell in its column. For a client 240 pixels wide, three columns and
        // scale 1, columns are 80 wide, so the first icon starts at 19 and the second at 99.
        const int left = column * columnWidth + (columnWidth - kCell * s) / 2;
        const int top = row * rowHeight + shape.iconTop * s;
        item.iconRect = {left, top, left + kCell * s, top + kCell * s};
        item.labelRect = {column * columnWidth, item.iconRect.bottom, (column + 1) * columnWidth,
                          item.iconRect.bottom + kLabelHeight * s};
    }
    // The page shown keeps its items in view as the page size changes with the orientation.
    if (m_first != 0) {
        if (layout == ScreenLayout::Portrait)
            m_first = m_items.size() == 9 ? 0 : m_first + m_first / 8;
        else if (layout == ScreenLayout::Landscape)
            m_first = m_first - m_first / 9;
    }
}

void CIconGridView::RemoveItems() {
    for (GridItem& item : m_items)
        item.Release();
    m_items.clear();
}

void CIconGridView::DropItems(KeepFirst keepFirst) {
    // An empty list keeps zero items, so the resize below can only shrink the list and never adds
    // a blank item.
    const std::size_t keep = keepFirst == KeepFirst::Yes ? std::min<std::size_t>(1, m_items.size()) : 0;
    for (std::size_t k = keep; k < m_items.size(); ++k)
        m_items[k].Release();
    m_items.resize(keep);
}

void CIconGridView::DrawContent(ce::HDC dc, const ce::RECT& client) {
    // The width test also guards the loop, which would not advance with a zero width. Only whole
    // tiles are drawn: a strip of 100 in a client of 240 is drawn at 0 and 100.
    if (m_strip.has_bitmap() && m_strip.width() > 0)
        for (int x = 0; x + m_strip.width() <= client.right; x += m_strip.width())
            m_strip.Draw(dc, x, 0);
    DrawItems(dc);
}

void CIconGridView::DrawItems(ce::HDC dc) {
    const int s = skin().scale();
    // The last page may be part full: with 20 items, nine per page and m_first at 18, only items
    // 18 and 19 are drawn.
    const std::size_t end = std::min(m_items.size(), static_cast<std::size_t>(m_first + items_per_page()));
    const TextScreen text = skin().Text();
    for (std::size_t k = static_cast<std::size_t>(m_first); k < end; ++k) {
        const GridItem& item = m_items[k];
        m_itemBackground.DrawBlended(dc, item.iconRect.left, item.iconRect.top, true);
        if (m_mode == GridMode::Tasks)
            m_badge.DrawBlended(dc, item.iconRect.right - kBadgeInset * s, item.iconRect.bottom - kBadgeInset * s,
                                true);
        DrawItemLabel(dc, item.name, item.labelRect, skin().settings().contentTextColour, text);
        // The icon comes last, so it lies over the badge wherever the two overlap.
        DrawIconCentred(dc, item);
    }
}

void CIconGridView::DrawIconCentred(ce::HDC dc, const GridItem& item) const {
    const ce::RECT& r = item.iconRect;
    item.icon.Draw(dc, r.left + (r.right - r.left - item.icon.width()) / 2,
                   r.top + (r.bottom - r.top - item.icon.height()) / 2);
}

bool CIconGridView::OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) {
    switch (message) {
    case ce::WM_LBUTTONDOWN:
        OnPenDown(XOf(lParam), YOf(lParam));
        result = 0;
        return true;
    case ce::WM_MOUSEMOVE:
        OnPenMove(XOf(lParam));
        result = 0;
        return true;
    case ce::WM_LBUTTONUP:
        OnPenUp();
        result = 0;
        return true;
    // Timer messages are consumed here whatever their id, so the base class does not receive them.
    case ce::WM_TIMER:
        if (wParam == TIMER_FLIP)
            OnFlipTimer();
        result = 0;
        return true;
    default:
        break;
    }
    return CSkinView::OnWndMsg(message, wParam, lParam, result);
}

void CIconGridView::OnPenDown(int x, int y) {
    if (failed() || m_flipped)
        return;
    m_pressed = -1;
    // With the capture held, the moves and the lift still reach this view when the pen leaves it.
    SetCapture();
    m_down = {x, y};
    // Items on different pages share rectangles, so the search must start at m_first and stop at
    // the first hit, which is the item on the visible page.
    for (std::size_t k = static_cast<std::size_t>(m_first); k < m_items.size(); ++k) {
        const ce::RECT& r = m_items[k].iconRect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            m_pressed = static_cast<int>(k);
            break;
        }
    }
    if (m_pressed < 0)
        return;
    // The highlight stays until the finger is lifted, so a slow tap shows what it will open.
    support::SkinImage pressed;
    if (skin().LoadImage(Pack::General, kPressedId, pressed)) {
        const GridItem& item = m_items[static_cast<std::size_t>(m_pressed)];
        // This draws straight to the window, outside painting; the Invalidate in OnPenUp is what
        // removes the highlight.
        const ce::HDC dc = ce::GetDC(m_hWnd);
        pressed.DrawBlended(dc, item.iconRect.left, item.iconRect.top, true);
        DrawIconCentred(dc, item);
        ce::ReleaseDC(m_hWnd, dc);
    }
}

void CIconGridView::OnPenMove(int x) {
    const int perPage = items_per_page();
    if (failed() || m_flipped || static_cast<int>(m_items.size()) <= perPage)
        return;
    // At scale 2 the threshold is 10 pixels, so a move of 11 flips. A swipe to the right goes to
    // the next page, one to the left to the previous.
    const int swipe = kSwipeUnits * skin().scale();
    if (x > m_down.x + swipe) {
        m_first += perPage;
        // With 20 items and nine per page, 18 would become 27 and is put back. Returning without
        // StartFlip leaves m_flipped and m_pressed alone, so lifting the pen still acts on the
        // pressed item.
        if (m_first >= static_cast<int>(m_items.size())) {
            m_first -= perPage;
            return;
        }
        StartFlip(0);
    } else if (x < m_down.x - swipe) {
        m_first -= perPage;
        if (m_first < 0) {
            m_first = 0;
            return;
        }
        StartFlip(1);
    }
}

void CIconGridView::StartFlip(int direction) {
    // Marks the stroke, not the animation: it blocks a second flip until pen up, and clearing
    // m_pressed keeps the lift from opening an item.
    m_flipped = true;
    m_pressed = -1;
    ce::RECT client;
    GetClientRect(&client);
    const ce::HDC dc = ce::GetDC(m_hWnd);
    m_flip = std::make_unique<Flip>(dc, client.right, client.bottom);
    // Without both pictures the flip is skipped and a plain repaint shows the new page, since
    // m_first has already changed.
    if (!m_flip->old.valid() || !m_flip->next.valid()) {
        ce::ReleaseDC(m_hWnd, dc);
        m_flip.reset();
        Invalidate(ce::FALSE);
        return;
    }
    // The old page can only be taken from the window, because DrawContent already draws the new
    // one.
    ce::BitBlt(m_flip->old.dc(), 0, 0, client.right, client.bottom, dc, 0, 0, ce::SRCCOPY);
    ce::ReleaseDC(m_hWnd, dc);
    const ce::HBRUSH brush = ce::CreateSolidBrush(background());
    ce::FillRect(m_flip->next.dc(), &client, brush);
    ce::DeleteObject(brush);
    DrawContent(m_flip->next.dc(), client);
    m_flip->direction = direction;
    m_flip->offset = 0;
    SetTimer(TIMER_FLIP, TIMER_FLIP_MS);
}

void CIconGridView::OnFlipTimer() {
    ce::RECT client;
    GetClientRect(&client);
    const int width = client.right;
    // The test is > so that a full-width step is still drawn: at width 240 and a step of 15,
    // offset 240 is shown and 255 ends the flip. For widths that are no multiple of the step, the
    // final repaint covers the rest.
    if (!m_flip || m_flip->offset > width) {
        KillTimer(TIMER_FLIP);
        m_flip.reset();
        Invalidate(ce::FALSE);
        return;
    }
    const int offset = m_flip->offset, height = client.bottom;
    const ce::HDC dc = ce::GetDC(m_hWnd);
    if (m_flip->direction == 0) {
        // At offset 60 of 240, the new page's columns 180 to 239 fill the left edge and the old
        // page starts at 60.
        ce::BitBlt(dc, 0, 0, offset, height, m_flip->next.dc(), width - offset, 0, ce::SRCCOPY);
        ce::BitBlt(dc, offset, 0, width - offset, height, m_flip->old.dc(), 0, 0, ce::SRCCOPY);
    } else {
        ce::BitBlt(dc, width - offset, 0, offset, height, m_flip->next.dc(), 0, 0, ce::SRCCOPY);
        ce::BitBlt(dc, 0, 0, width - offset, height, m_flip->old.dc(), offset, 0, ce::SRCCOPY);
    }
    ce::ReleaseDC(m_hWnd, dc);
    m_flip->offset += kFlipStepUnits * skin().scale();
}

void CIconGridView::OnPenUp() {
    if (failed())
        return;
    ce::ReleaseCapture();
    // The stroke's state is copied and reset before Act, which may send messages or remove items,
    // so nothing later sees a stale press.
    const int pressed = m_pressed;
    const bool flipped = m_flipped;
    m_flipped = false;
    m_pressed = -1;
    if (!flipped && pressed >= 0 && static_cast<std::size_t>(pressed) < m_items.size()) {
        Invalidate(ce::FALSE);
        Act(static_cast<std::size_t>(pressed));
    } else if (pressed >= 0) {
        Invalidate(ce::FALSE);
    }
}

void CIconGridView::Act(std::size_t index) {
    // CloseTaskItem erases this element, so the reference must not be used after that call.
    const GridItem& item = m_items[index];
    switch (item.kind) {
    case ItemKind::ShowTasks:
        ce::SendMessage(owner(), MSG_SHOW_TASKS, 0, 0);
        break;
    case ItemKind::Program:
    case ItemKind::Folder:
        LaunchTarget(item.target, u"");
        break;
    case ItemKind::Calendar:
        LaunchTarget(kContactsProgram, u"calendar");
        break;
    case ItemKind::Contacts:
        LaunchTarget(kContactsProgram, u"contacts");
        break;
    case ItemKind::PimTasks:
        LaunchTarget(kContactsProgram, u"Tasks");
        break;
    case ItemKind::Applet:
        LaunchApplet(item.target);
        break;
    case ItemKind::RunningTask:
        CloseTaskItem(index);
        break;
    case ItemKind::Nothing:
        break;
    }
}

void CIconGridView::CloseTaskItem(std::size_t index) {
    m_items[index].icon.Release();
    // The later items move up one cell each, so the gap closes without a new layout.
    for (std::size_t k = m_items.size() - 1; k > index; --k) {
        m_items[k].iconRect = m_items[k - 1].iconRect;
        m_items[k].labelRect = m_items[k - 1].labelRect;
    }
    // Read before the erase, after which this index names the following item.
    const ce::HWND window = m_items[index].window;
    CloseTask(window);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    Invalidate(ce::FALSE);
}

} // namespace taskwarden
