#pragma once
// Objects that a HANDLE names. Waitable ones say whether they are signalled and what a successful wait
// takes from them (an auto-reset event resets, a mutex becomes owned). The device lock guards them.

#include "platform/kernel/DeviceLockHeld.h"
#include "platform/kernel/Types.h"

#include <memory>
#include <string>

namespace ce {

class Thread;

class KernelObject {
public:
    virtual ~KernelObject() = default;
    virtual bool IsWaitable() const { return false; }
    virtual bool IsSignaled(const Thread& waiter, const DeviceLockHeld& held) const { return false; }
    virtual void Acquire(Thread& waiter) {}
    // Called when the last handle to the object is closed.
    virtual void OnLastHandleClosed() {}
};

// What a successful wait takes from a signalled object for `waiter`. A mutex it takes is recorded as
// the thread's, so that the thread's end abandons it to the next waiter. Lock held.
void TakeForWaiter(Thread& waiter, const std::shared_ptr<KernelObject>& object, const DeviceLockHeld& held);

class Event final : public KernelObject {
public:
    Event(bool manualReset, bool initialState) : m_manualReset(manualReset), m_signaled(initialState) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(const Thread&, const DeviceLockHeld&) const override { return m_signaled; }
    void Acquire(Thread&) override {
        if (!m_manualReset)
            m_signaled = false;
    }
    void set_signaled(bool on) { m_signaled = on; }
    bool manual_reset() const { return m_manualReset; }

private:
    bool m_manualReset;
    bool m_signaled;
};

class Mutex final : public KernelObject {
public:
    explicit Mutex(std::u16string name) : m_name(std::move(name)) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(const Thread& waiter, const DeviceLockHeld&) const override { return !m_owner || m_owner == &waiter; }
    void Acquire(Thread& waiter) override {
        m_owner = &waiter;
        ++m_count;
    }
    bool Release(const Thread& caller) {
        if (m_owner != &caller)
            return false;
        if (--m_count == 0)
            m_owner = nullptr;
        return true;
    }
    // An owner that ends abandons the mutex.
    void Abandon(const Thread& ending) {
        if (m_owner == &ending) {
            m_owner = nullptr;
            m_count = 0;
        }
    }
    const std::u16string& name() const { return m_name; }

private:
    std::u16string m_name;
    const Thread* m_owner = nullptr;
    int m_count = 0;
};

} // namespace ce
