/*
 * Keeps one log per spied window and files each delivery in the log of every running spy that
 * covers it. Record runs before the window procedure and returns marks; Answer takes those marks
 * afterwards and fills in the result. The lock is released between the two, so a log may be
 * cleared, restarted or overrun meanwhile, and Answer looks everything up again by root and
 * sequence number. The running count changes only when a spy goes from stopped to running or back,
 * which keeps active() right across repeated starts and stops.
 */
#include "platform/user/MessageSpy.h"

#include "platform/user/WindowState.h"

#include <algorithm>

namespace ce {

void MessageSpy::Start(HWND root, SpyScope scope, std::vector<UINT> only) {
    if (Spy* spy = Find(root)) {
        // A spy already running is counted, so restarting it must not count it again.
        if (!spy->running)
            ++m_running;
        *spy = Spy{root, scope, std::move(only), true, {}};
        return;
    }
    m_spies.push_back(Spy{root, scope, std::move(only), true, {}});
    ++m_running;
}

bool MessageSpy::Stop(HWND root) {
    Spy* spy = Find(root);
    if (!spy || !spy->running)
        return false;
    spy->running = false;
    --m_running;
    return true;
}

void MessageSpy::Clear(std::optional<HWND> root) {
    for (Spy& spy : m_spies)
        if (!root || spy.root == *root)
            spy.ring.clear();
    // A running spy keeps its entry with an empty ring, so the running count needs no change here.
    std::erase_if(m_spies, [&](const Spy& spy) { return !spy.running && (!root || spy.root == *root); });
}

std::vector<HWND> MessageSpy::Roots() const {
    std::vector<HWND> roots;
    for (const Spy& spy : m_spies)
        roots.push_back(spy.root);
    return roots;
}

MessageSpy::Spy* MessageSpy::Find(HWND root) {
    auto it = std::find_if(m_spies.begin(), m_spies.end(), [&](const Spy& s) { return s.root == root; });
    return it == m_spies.end() ? nullptr : &*it;
}

const MessageSpy::Spy* MessageSpy::Find(HWND root) const { return const_cast<MessageSpy*>(this)->Find(root); }

bool MessageSpy::Covers(const WindowState& wm, const Spy& spy, HWND hwnd, UINT message) {
    if (!spy.running)
        return false;
    if (!spy.only.empty() && std::find(spy.only.begin(), spy.only.end(), message) == spy.only.end())
        return false;
    if (spy.root == hwnd)
        return true;
    if (spy.scope != SpyScope::WithDescendants)
        return false;
    // The parent is compared before the walk moves up to it, so a top-level root is still found
    // although the loop ends at the first window that is not a child.
    for (const Window* w = wm.Find(hwnd); w && w->is_child(); w = wm.Find(w->parent))
        if (w->parent == spy.root)
            return true;
    return false;
}

MessageSpy::Marks MessageSpy::Record(const WindowState& wm, std::uint64_t ticks, HWND hwnd, UINT message,
                                     WPARAM wParam, LPARAM lParam, Delivery delivery) {
    Marks marks;
    // One number for the delivery, whichever spies see it, so a merged log shows it once.
    const std::uint64_t sequence = m_next;
    for (Spy& spy : m_spies) {
        if (!Covers(wm, spy, hwnd, message))
            continue;
        // The oldest entry goes before the new one is added, so a ring never holds more than
        // kRingSize.
        if (spy.ring.size() == kRingSize)
            spy.ring.pop_front();
        spy.ring.push_back(SpiedMessage{sequence, ticks, hwnd, message, wParam, lParam, delivery, std::nullopt});
        marks.push_back(Mark{spy.root, sequence});
    }
    if (!marks.empty())
        ++m_next;
    return marks;
}

void MessageSpy::Answer(const Marks& marks, LRESULT result) {
    for (const Mark& mark : marks) {
        Spy* spy = Find(mark.root);
        if (!spy || spy->ring.empty() || mark.sequence < spy->ring.front().sequence)
            continue; // pushed out of the ring, or cleared, while the procedure ran
        // Sequence numbers rise through a ring but skip what only other spies saw: search from the
        // back, where a message still being handled usually is.
        for (auto it = spy->ring.rbegin(); it != spy->ring.rend(); ++it)
            if (it->sequence == mark.sequence) {
                it->result = result;
                break;
            } else if (it->sequence < mark.sequence) {
                break;
            }
    }
}

std::vector<SpiedMessage> MessageSpy::Log(std::optional<HWND> root, std::uint64_t after) const {
    std::vector<SpiedMessage> log;
    for (const Spy& spy : m_spies)
        if (!root || spy.root == *root)
            for (const SpiedMessage& m : spy.ring)
                if (m.sequence > after)
                    log.push_back(m);
    if (!root) {
        // Sorting brings copies of one delivery together, as unique needs: rings holding 5, 7 and
        // 6, 7 merge into 5, 6, 7.
        std::sort(log.begin(), log.end(), [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
        log.erase(std::unique(log.begin(), log.end(), [](const auto& a, const auto& b) { return a.sequence == b.sequence; }),
                  log.end());
    }
    return log;
}

} // namespace ce
