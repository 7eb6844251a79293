/*
 * Remembers which windows were subclassed and the procedure each had before, and puts those back
 * when they are no longer wanted. A pass runs BeginPass, then Subclass for every window met, then
 * EndPass, which restores the windows not met. One mutex guards the entries, and after Close no
 * window is taken in again.
 */
#include "fingerscroll/WindowTable.h"

#include "fingerscroll/SubclassProcedure.h"
#include "platform/user/User.h"

namespace swipedeck {

WindowTable::WindowTable() { m_entries.reserve(kCapacity); }

WindowTable::Outcome WindowTable::Subclass(ce::HWND hwnd, ce::WNDPROC replacement) {
    std::lock_guard guard(m_mutex);
    if (m_closed)
        return Outcome::Closed;
    // Known windows are looked up before the capacity check, so a full table still marks them
    // found and EndPass leaves them alone.
    for (Entry& entry : m_entries)
        if (entry.hwnd == hwnd) {
            entry.found = true;
            return Outcome::Kept;
        }
    if (m_entries.size() >= kCapacity)
        return Outcome::Full;
    if (!ce::IsWindow(hwnd))
        return Outcome::NotAWindow;
    // Saving one of Swipedeck's own procedures as the previous one would make messages circle back
    // to it.
    if (IsSubclassProcedure(ce::GetWindowProc(hwnd)))
        return Outcome::AlreadyOurs;
    // The lock is held until the entry is stored, so a message arriving on another thread waits in
    // PassOnProcedure and then finds the saved procedure.
    ce::WNDPROC saved = ce::SetWindowLong(hwnd, ce::GWL_WNDPROC, std::move(replacement));
    if (!saved)
        return Outcome::NotAWindow;
    m_entries.push_back({hwnd, std::move(saved)});
    return Outcome::Subclassed;
}

ce::WNDPROC WindowTable::PassOnProcedure(ce::HWND hwnd) const {
    ce::WNDPROC procedure;
    {
        std::lock_guard guard(m_mutex);
        for (const Entry& entry : m_entries)
            if (entry.hwnd == hwnd) {
                procedure = entry.saved;
                break;
            }
    }
    if (!procedure)
        procedure = ce::GetWindowProc(hwnd);
    // A window without an entry may still have Swipedeck's procedure; calling that again would
    // recurse, so the default one is used.
    if (!procedure || IsSubclassProcedure(procedure))
        return ce::DefWindowProc;
    return procedure;
}

// The caller must hold the mutex. Entries of destroyed windows are dropped with nothing to
// restore.
std::vector<ce::WNDPROC> WindowTable::RestoreLocked(Which which) {
    // The replaced procedures come back from the windows and are dropped by the caller after the lock
    // is released: one may hold the last reference to the engine that owns this table.
    std::vector<ce::WNDPROC> replaced;
    std::erase_if(m_entries, [&](Entry& entry) {
        if (which == Which::NotFound && entry.found)
            return false;
        if (entry.hwnd && ce::IsWindow(entry.hwnd))
            replaced.push_back(ce::SetWindowLong(entry.hwnd, ce::GWL_WNDPROC, std::move(entry.saved)));
        return true;
    });
    return replaced;
}

void WindowTable::BeginPass() {
    std::lock_guard guard(m_mutex);
    for (Entry& entry : m_entries)
        entry.found = false;
}

void WindowTable::EndPass() {
    std::unique_lock guard(m_mutex);
    std::vector<ce::WNDPROC> replaced = RestoreLocked(Which::NotFound);
    // Locals are destroyed in reverse order, so without this unlock the procedures would be
    // released while the mutex is still held.
    guard.unlock();
}

void WindowTable::RestoreAll() {
    std::unique_lock guard(m_mutex);
    std::vector<ce::WNDPROC> replaced = RestoreLocked(Which::Everything);
    guard.unlock();
}

void WindowTable::Close() {
    std::unique_lock guard(m_mutex);
    // Set under the same lock as the restore, so no window can be subclassed in between.
    m_closed = true;
    std::vector<ce::WNDPROC> replaced = RestoreLocked(Which::Everything);
    guard.unlock();
}

std::size_t WindowTable::count() const {
    std::lock_guard guard(m_mutex);
    return m_entries.size();
}

} // namespace swipedeck
