/*
 * Defines the parts of Thread that need full types or the calling thread's identity; both
 * accessors assert IsCaller before they hand out a reference.
 */
#include "platform/kernel/Thread.h"

#include "platform/kernel/Device.h"
#include "platform/user/ThreadMessages.h"

#include <cassert>

namespace ce {

Thread::Thread(Device& device, Process& process, DWORD id, bool counted)
    : m_device(device), m_process(process), m_id(id), m_counted(counted) {}

// Defined here because destroying m_messages needs the complete ThreadMessages, which the header
// only declares.
Thread::~Thread() = default;

bool Thread::IsCaller() const { return OnDeviceThread() && &CurrentThread() == this; }

DWORD& Thread::last_error() {
    assert(IsCaller() && "another thread's last error");
    return m_lastError;
}

std::vector<std::shared_ptr<Thread>>& Thread::handoffs() {
    assert(IsCaller() && "another thread's wake-ups");
    return m_handoffs;
}

} // namespace ce
