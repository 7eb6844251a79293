#pragma once
// The windows whose procedures Swipedeck has replaced, each with the procedure it replaced. The
// watcher refreshes it while the replacement procedures read it on other processes' threads, so every
// access holds the table's lock: a reader sees an entry whole or not at all, and a window is never
// left with Swipedeck's procedure and no entry to pass its messages on.
//
// A refresh is a pass: windows found again keep their entry and Swipedeck's procedure throughout, and
// only those not found again get their own procedure back when the pass ends. Restoring everything
// first would leave a gap at every foreground change, and a tap changes the foreground: the gap would
// swallow the very touch-down that began a stroke.

#include "platform/kernel/Types.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace swipedeck {

class WindowTable {
public:
    static constexpr std::size_t kCapacity = 1024;

    enum class Outcome {
        Subclassed,
        Kept,          // already in the table from an earlier pass
        Full,          // the window keeps its own procedure
        AlreadyOurs,   // a window is never subclassed twice over, which would pass messages to itself
        NotAWindow,
        Closed,        // shutdown has restored everything; nothing is replaced again
    };

    WindowTable();

    // Starts a pass: every entry is due to be restored unless Subclass finds its window again.
    void BeginPass();
    // Installs `replacement` as the window's procedure and records the one it replaced, in one step
    // as far as any reader can tell; a window already in the table is kept as it is.
    Outcome Subclass(ce::HWND hwnd, ce::WNDPROC replacement);
    // Ends a pass: windows not found again get their own procedure back.
    void EndPass();
    // The procedure to pass the window's messages on to: its entry's, or for a window no longer in the
    // table its current procedure (unless that is Swipedeck's own, which only the default handles).
    ce::WNDPROC PassOnProcedure(ce::HWND hwnd) const;
    // Puts every saved procedure back on the windows that still exist and empties the table.
    void RestoreAll();
    // RestoreAll, after which the table refuses new entries.
    void Close();
    std::size_t count() const;

private:
    struct Entry {
        ce::HWND hwnd;
        ce::WNDPROC saved;
        bool found = true; // in the current pass
    };
    enum class Which { Everything, NotFound };
    std::vector<ce::WNDPROC> RestoreLocked(Which which);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    bool m_closed = false;
};

} // namespace swipedeck
