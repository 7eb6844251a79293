#include "platform/user/HostSend.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/User.h"
#include "platform/user/UserInternal.h"
#include "platform/user/WindowLock.h"

#include <algorithm>
#include <memory>

namespace ce {

using namespace user_detail;

HostSendResult SendMessageWithin(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 std::chrono::milliseconds limit) {
    using Outcome = HostSendResult::Outcome;
    const auto until = std::chrono::steady_clock::now() + limit;
    Thread& self = CurrentThread();
    std::shared_ptr<SentMessage> sent;
    {
        WindowLock lock;
        WindowState& wm = *lock;
        Guard& guard = lock.guard();
        Device& device = lock.device();
        const Window* w = wm.Find(hwnd);
        if (!w)
            return {Outcome::NoWindow, 0};
        Thread* target = w->thread;
        if (target == &self || !target || target->state(lock).ended) {
            guard.unlock();
            return {Outcome::Answered, SendMessage(hwnd, message, wParam, lParam)};
        }
        auto& theirs = wm.QueueOf(*target);
        // A queued message that nobody waits for any more was given up on: its thread has not looked
        // at its queue since.
        if (std::any_of(theirs.sent.begin(), theirs.sent.end(),
                        [](const auto& s) { return s->sender == nullptr; }))
            return {Outcome::Hung, 0};
        sent = std::make_shared<SentMessage>();
        sent->hwnd = hwnd;
        sent->message = message;
        sent->wParam = wParam;
        sent->lParam = lParam;
        sent->sender = &self;
        theirs.sent.push_back(sent);
        device.WakeOnRelease(self, *target);
        auto& mine = wm.QueueOf(self);
        try {
            for (;;) {
                const bool woken = device.Block(
                    guard, self, [&] { return sent->done || !mine.sent.empty(); }, std::nullopt, until);
                if (sent->done)
                    return {Outcome::Answered, sent->result};
                if (!woken) {
                    // Its thread answers no one now; the reply, should it come, wakes nobody.
                    sent->sender = nullptr;
                    return {Outcome::TimedOut, 0};
                }
                // What is sent to this thread meanwhile is answered by a look at its queue.
                guard.unlock();
                MSG msg;
                PeekMessage(&msg, HWND{}, 0, 0, PM_NOREMOVE);
                guard.lock();
            }
        } catch (...) {
            if (!guard.owns_lock())
                guard.lock();
            sent->sender = nullptr;
            throw;
        }
    }
}

} // namespace ce
