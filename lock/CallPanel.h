#pragma once
// The incoming-call panel, drawn in call mode over the lock screen: its background, the Answer and
// Ignore buttons and the caller as the phone program's contact control shows it. A press on a button
// is logged and drawn pressed; what a release does is the lock window's (it may unlock first).

#include "lock/CallMonitor.h"
#include "lock/DiagnosticLog.h"
#include "lock/LockSkin.h"

#include "platform/kernel/Types.h"

namespace lockveil {

// Caller text: bold, this character height (times the scale factor) on LargeSquare and on others.
inline constexpr int kCallerFontLargeSquare = 13;
inline constexpr int kCallerFont = 16;

// The text with the white space at both ends removed.
std::u16string TrimWhiteSpace(std::u16string_view text);

// The caller text as the panel lays it out: the name (empty for an unknown caller) and, on the last
// line, the number.
struct CallerLines {
    std::u16string name;
    std::u16string number;
};
CallerLines SplitCaller(std::u16string_view caller);

class CallPanel {
public:
    CallPanel(LockSkin& skin, CallMonitor& calls, const DiagnosticLog& log);

    void Draw(ce::HDC dc);
    // The feedback of a press on `element` while the panel shows, drawn on the window's DC.
    void DrawPressed(ce::HDC dc, int element);

private:
    void DrawCaller(ce::HDC dc, const std::u16string& caller, const ce::RECT& box);

    LockSkin& m_skin;
    CallMonitor& m_calls;
    const DiagnosticLog& m_log;
};

} // namespace lockveil
