/*
 * Sends a flick's line scrolls from a thread of their own. StartFling takes a number from the
 * engine's fling control and wraps it in a lease shared with the thread body; the thread then
 * loops in RunFling. Letting go of the last share of the lease reports the end, so an early return
 * needs no code for it.
 */
#include "fingerscroll/FlingThread.h"

#include "fingerscroll/Engine.h"
#include "platform/kernel/Kernel.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

namespace swipedeck {

namespace {

// Tells the engine the thread is done however it ends, a termination at one of its sends included.
class FlingLease {
public:
    FlingLease(std::shared_ptr<Engine> engine, FlingControl::FlingId id) : m_engine(std::move(engine)), m_id(id) {}
    ~FlingLease() { m_engine->fling().End(m_id); }
    FlingLease(const FlingLease&) = delete;
    FlingLease& operator=(const FlingLease&) = delete;

private:
    std::shared_ptr<Engine> m_engine;
    FlingControl::FlingId m_id;
};

void RunFling(Engine& engine, FlingControl::FlingId id, const FlingOrder& order) {
    const int bar = order.axis == Axis::Vertical ? ce::SB_VERT : ce::SB_HORZ;
    const ce::UINT message = order.axis == Axis::Vertical ? ce::WM_VSCROLL : ce::WM_HSCROLL;
    int minimum = 0;
    int maximum = 0;
    if (!ce::GetScrollRange(order.target, bar, &minimum, &maximum) || maximum == 0)
        return;
    const ce::WPARAM code = ScrollCode(order.movedDownOrRight, engine.inversion());
    // The number is checked before each send, so after a stop at most the send already under way
    // completes.
    for (std::uint32_t remaining = order.budget; remaining > 0 && engine.fling().IsRunning(id); --remaining) {
        ce::SendMessage(order.target, message, code, 0);
        const int position = ce::GetScrollPos(order.target, bar);
        // Checked after the send, so a fling can leave an end: in a range of 0 to 50 it moves from
        // 0 to 1 and goes on, while one reaching 50 stops with budget left.
        if (position == minimum || position == maximum)
            break;
    }
}

} // namespace

void StartFling(const std::shared_ptr<Engine>& engine, const FlingOrder& order) {
    if (order.budget == 0)
        return;
    const FlingControl::FlingId id = engine->fling().Begin();
    // This local share also covers a thread that could not be created: the count still comes back
    // down.
    auto lease = std::make_shared<FlingLease>(engine, id);
    ce::HANDLE thread = ce::CreateThread(nullptr, 0, [engine, id, order, lease](void*) mutable -> ce::DWORD {
        // Held by the body itself, so it is let go as the thread unwinds however it ends.
        const std::shared_ptr<FlingLease> held = std::move(lease);
        RunFling(*engine, id, order);
        return 0;
    }, nullptr, 0, nullptr);
    if (thread)
        ce::CloseHandle(thread);
}

} // namespace swipedeck
