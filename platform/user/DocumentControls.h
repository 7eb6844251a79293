#pragma once
// The phone's two document controls: the rich-ink note ("richink", made known by InitInkX) and the
// HTML view ("PIEHTML", made known by InitHTMLControl). Both show a document that may be wider and
// taller than the control and scroll over it in pixels: the vertical range is 0 to the document's
// height - 1 with the control's height as its page, the horizontal one likewise with the widths.
// WM_VSCROLL / WM_HSCROLL line requests move one text line down or up, and a fixed step sideways;
// page requests a page; the position stays within the last full page.
//
// The note's text is set with WM_SETTEXT (lines end with CR LF or LF; a line is never wrapped). The
// HTML view takes its page through DTM_ADDTEXTW in pieces, DTM_ENDOFSOURCE when the page is whole
// (or WM_SETTEXT at once), and DTM_CLEAR; it lays a page out at a desktop page's width, wider than
// the phone's screen, and knows the elements a simple page has: headings (h1-h3), paragraphs, line
// breaks, preformatted text (never wrapped), list items and the common character entities. Other
// tags are skipped, their text kept.

#include "platform/kernel/Types.h"
#include "platform/user/User.h"

namespace ce {

inline constexpr const char16_t* WC_INKX = u"richink";
inline constexpr const char16_t* WC_HTML = u"PIEHTML";

BOOL InitInkX();
BOOL InitHTMLControl(HINSTANCE instance);

// HTML view requests.
inline constexpr UINT DTM_ADDTEXTW = WM_USER + 102; // wParam plain text (TRUE) or markup, lParam the text
inline constexpr UINT DTM_ENDOFSOURCE = WM_USER + 104;
inline constexpr UINT DTM_CLEAR = WM_USER + 113;

} // namespace ce
