/*
 * Plain arithmetic on caller-owned rectangles, with no state and no null checks. A rectangle
 * counts as empty when its width or height is zero or negative, and intersection and union both
 * rest on that test.
 */
#pragma once
// The platform's rectangle helpers. Rectangles are exclusive on the right and bottom, as the
// platform's own calls take them.

#include "platform/kernel/Types.h"

#include <algorithm>

namespace ce {

inline BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
inline BOOL SetRectEmpty(RECT* r) {
    *r = RECT{};
    return TRUE;
}
inline BOOL CopyRect(RECT* dst, const RECT* src) {
    *dst = *src;
    return TRUE;
}
// Inverted edges count as empty too: left 10 with right 5 is empty whatever the height.
inline BOOL IsRectEmpty(const RECT* r) { return r->right <= r->left || r->bottom <= r->top; }
inline BOOL EqualRect(const RECT* a, const RECT* b) { return *a == *b; }
inline BOOL PtInRect(const RECT* r, POINT p) {
    return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
inline BOOL OffsetRect(RECT* r, int dx, int dy) {
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Each side moves, so the width changes by twice dx. Negative amounts shrink and may leave the
// rectangle inverted, as nothing is clamped.
inline BOOL InflateRect(RECT* r, int dx, int dy) {
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
inline BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    // Built in a local first, so out may be the same rectangle as a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *out = RECT{};
        return FALSE;
    }
    *out = r;
    return TRUE;
}
inline BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    // An empty input must not stretch the union towards its coordinates, so the other input is
    // taken alone.
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(out);
}

} // namespace ce
