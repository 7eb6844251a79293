#pragma once
// The message spy: every message that reaches a chosen window's procedure (and, when asked, its
// descendants'), kept in a bounded ring per spied window so that a busy window cannot take the
// device's memory. The window manager asks it about each delivery only while some window is spied,
// so it costs one test while off. Every call is made under the device lock.

#include "platform/kernel/Types.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace ce {

class WindowState;

enum class Delivery : bool { Sent, Posted };
enum class SpyScope : bool { Window, WithDescendants };

struct SpiedMessage {
    std::uint64_t sequence = 0; // one count for the whole device, so logs merge in the order seen
    std::uint64_t time = 0;     // device ticks when the procedure was called
    HWND hwnd;                  // whose procedure it reached
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    Delivery delivery = Delivery::Sent;
    std::optional<LRESULT> result; // a sent message's, once its procedure has returned
};

class MessageSpy {
public:
    static constexpr std::size_t kRingSize = 10000;

    // Starts (or restarts, with a fresh log) spying on `root`. `only` empty logs every message.
    void Start(HWND root, SpyScope scope, std::vector<UINT> only);
    // Stops logging for `root`; its log stays readable until cleared. False when it was not spied.
    bool Stop(HWND root);
    // Forgets the logs of stopped spies and empties the running ones', of `root` or of every spy.
    void Clear(std::optional<HWND> root);

    bool active() const { return m_running > 0; }
    bool Has(HWND root) const { return Find(root) != nullptr; }
    bool Running(HWND root) const {
        const Spy* spy = Find(root);
        return spy && spy->running;
    }
    // The spied windows, running or stopped with a log, in the order they were first spied on.
    std::vector<HWND> Roots() const;

    // Where one delivery went in the logs, so that its result can be added once the procedure returns.
    struct Mark {
        HWND root;
        std::uint64_t sequence = 0;
    };
    using Marks = std::vector<Mark>;
    Marks Record(const WindowState& wm, std::uint64_t ticks, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                 Delivery delivery);
    void Answer(const Marks& marks, LRESULT result);

    // One spy's log, oldest first; every spy's merged in the order the messages arrived when `root`
    // is none. Only entries after `after` (a sequence number).
    std::vector<SpiedMessage> Log(std::optional<HWND> root, std::uint64_t after = 0) const;

private:
    struct Spy {
        HWND root;
        SpyScope scope = SpyScope::Window;
        std::vector<UINT> only;
        bool running = true;
        std::deque<SpiedMessage> ring;
    };
    Spy* Find(HWND root);
    const Spy* Find(HWND root) const;
    static bool Covers(const WindowState& wm, const Spy& spy, HWND hwnd, UINT message);

    std::vector<Spy> m_spies;
    std::size_t m_running = 0;
    std::uint64_t m_next = 1;
};

} // namespace ce
