#pragma once
// A paged grid of large icons with a label under each, used for all four content views. A horizontal
// swipe of more than five units flips one page (once per stroke), animated on a 10 ms timer; a tap
// acts on the item pressed at touch-down, wherever the finger is lifted, unless the stroke flipped.

#include "tasks/GridItem.h"
#include "tasks/skin/SkinView.h"

#include "support/SkinImage.h"

#include <memory>
#include <optional>
#include <vector>

namespace taskwarden {

enum class GridMode { Home = 0, Programs = 1, ControlPanel = 2, Tasks = 3 };
enum class KeepFirst { No, Yes };

class CIconGridView final : public CSkinView {
public:
    // `strip` is the main window's background strip, drawn across the top when it has a bitmap.
    CIconGridView(const TaskSkin& skin, GridMode mode, support::SkinImage& strip);
    ~CIconGridView() override;

    bool Create(const char16_t* name, ce::HWND owner, ce::UINT id, Shown shown);

    GridMode mode() const { return m_mode; }
    bool loaded() const { return m_loaded; }
    const std::vector<GridItem>& items() const { return m_items; }
    int first_visible() const { return m_first; }
    int items_per_page() const;

    // Fills the view from its source. Settings and Tasks lay out and repaint at once; Home and
    // Programs leave that to the caller.
    void LoadContent();
    // Back to the first page with the home list read again, laid out and repainted.
    void ReloadHome();
    // The view's size changed: the cells are computed again.
    void Layout();
    // Drops every item, or every item but the first, without a new layout.
    void DropItems(KeepFirst keepFirst);

protected:
    bool OnWndMsg(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam, ce::LRESULT& result) override;
    void DrawContent(ce::HDC dc, const ce::RECT& client) override;

private:
    struct Flip;

    void OnPenDown(int x, int y);
    void OnPenMove(int x);
    void OnPenUp();
    void OnFlipTimer();
    void StartFlip(int direction);
    void Act(std::size_t index);
    void CloseTaskItem(std::size_t index);
    void RemoveItems();
    void DrawItems(ce::HDC dc);
    void DrawIconCentred(ce::HDC dc, const GridItem& item) const;

    GridMode m_mode;
    support::SkinImage& m_strip;
    support::SkinImage m_itemBackground;
    support::SkinImage m_badge;
    std::vector<GridItem> m_items;
    bool m_loaded = false;
    int m_first = 0;
    int m_pressed = -1;
    bool m_flipped = false;
    ce::POINT m_down{};
    std::unique_ptr<Flip> m_flip;
};

} // namespace taskwarden
