#include "platform/kernel/Thread.h"

#include "platform/user/ThreadMessages.h"

namespace ce {

Thread::Thread(Device& device, Process& process, DWORD id, bool counted)
    : m_device(device), m_process(process), m_id(id), m_counted(counted) {}

Thread::~Thread() = default;

} // namespace ce
