#pragma once
// The shared state of a message queue that both of its ends (and the power manager) hold.

#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Types.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ce {

class MsgQueueObject final : public KernelObject {
public:
    MsgQueueObject(std::u16string name, DWORD maxMessages, DWORD maxMessageBytes)
        : m_name(std::move(name)), m_maxMessages(maxMessages), m_maxMessageBytes(maxMessageBytes) {}

    bool IsWaitable() const override { return true; }
    bool IsSignaled(const Thread&, const DeviceLockHeld&) const override { return !messages.empty() || closed; }

    const std::u16string& name() const { return m_name; }
    DWORD max_messages() const { return m_maxMessages; }
    DWORD max_message_bytes() const { return m_maxMessageBytes; }

    // Guarded by the device lock.
    std::deque<std::vector<BYTE>> messages;
    bool closed = false;

private:
    std::u16string m_name;
    DWORD m_maxMessages;
    DWORD m_maxMessageBytes;
};

// Queues a message on the queue without waiting (lock held); false when it is full, closed or the
// message is too large.
bool PushMessage(MsgQueueObject& queue, const void* data, DWORD size);

class Device;
// The queue that a queue handle (either end) names, or null (lock held).
std::shared_ptr<MsgQueueObject> QueueOfHandle(Device& device, HANDLE handle);

} // namespace ce
