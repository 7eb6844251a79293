/*
 * Routes each message of a subclassed window by its kind: menu bars to the stroke handler,
 * anything else to the scroll handler.
 */
#include "fingerscroll/SubclassProcedure.h"

#include "fingerscroll/MenuBarSubclassProc.h"
#include "fingerscroll/ScrollSubclassProc.h"

namespace swipedeck {

ce::LRESULT SubclassProcedure::operator()(ce::HWND hwnd, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) const {
    if (kind == Kind::MenuBar)
        return MenuBarSubclassProc(*engine, hwnd, message, wParam, lParam);
    return ScrollSubclassProc(*engine, hwnd, message, wParam, lParam);
}

} // namespace swipedeck
