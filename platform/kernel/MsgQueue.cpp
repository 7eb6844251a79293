/*
 * Carries byte messages between two handles that share one MsgQueueObject. CreateMsgQueue wraps
 * that object in a reading or writing end, and a list of weak pointers lets a second creator of
 * the same name reach the same queue. WriteMsgQueue copies a message in and wakes the waiters;
 * ReadMsgQueue blocks until a message is there or the queue is closed. The messages, the closed
 * flag and the name list are touched under the device lock.
 */
#include "platform/kernel/MsgQueue.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/MsgQueueObject.h"

#include <cstring>

namespace ce {

namespace {

// One end of a queue: the handle a program holds.
class MsgQueueEnd final : public KernelObject {
public:
    MsgQueueEnd(std::shared_ptr<MsgQueueObject> queue, bool reader) : m_queue(std::move(queue)), m_reader(reader) {}
    bool IsWaitable() const override { return true; }
    bool IsSignaled(const Thread& t, const DeviceLockHeld& held) const override {
        return m_reader ? m_queue->IsSignaled(t, held) : true;
    }
    const std::shared_ptr<MsgQueueObject>& queue() const { return m_queue; }
    bool reader() const { return m_reader; }

private:
    std::shared_ptr<MsgQueueObject> m_queue;
    bool m_reader;
};

// The device's named queues, so that both ends of a name meet.
class NamedQueues final : public DeviceService {
public:
    explicit NamedQueues(Device&) {}
    // Weak, so that a name alone keeps no queue alive; expired entries are swept at the next named
    // create.
    std::vector<std::weak_ptr<MsgQueueObject>> queues; // guarded by the device lock
};

// No value means a wait without end; a timeout of 0 gives the current tick.
std::optional<std::uint64_t> Deadline(DWORD timeout) {
    if (timeout == INFINITE)
        return std::nullopt;
    return CurrentDevice().clock().Ticks() + timeout;
}

} // namespace

bool PushMessage(MsgQueueObject& queue, const void* data, DWORD size) {
    // A limit of 0 means none. With a limit of 2 messages, a push that finds 2 queued is refused.
    if (queue.closed || (queue.max_message_bytes() && size > queue.max_message_bytes()) ||
        (queue.max_messages() && queue.messages.size() >= queue.max_messages()))
        return false;
    const auto* bytes = static_cast<const BYTE*>(data);
    queue.messages.emplace_back(bytes, bytes + size);
    return true;
}

std::shared_ptr<MsgQueueObject> QueueOfHandle(Device& device, HANDLE handle) {
    auto end = std::dynamic_pointer_cast<MsgQueueEnd>(device.Object(handle));
    return end ? end->queue() : nullptr;
}

HANDLE CreateMsgQueue(LPCWSTR name, const MSGQUEUEOPTIONS* options) {
    if (!options || options->dwSize != sizeof(MSGQUEUEOPTIONS) || options->cbMaxMessage == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HANDLE{};
    }
    Device& device = CurrentDevice();
    std::shared_ptr<MsgQueueObject> queue;
    const std::u16string queueName = name ? name : u"";
    {
        // Search and insertion share one hold of the lock, or two threads creating one name at
        // once could each make a queue.
        std::lock_guard guard(device.lock());
        auto& named = device.service<NamedQueues>();
        if (!queueName.empty()) {
            std::erase_if(named.queues, [](const auto& q) { return q.expired(); });
            // A closed queue is passed over, so its name can start afresh with a new one.
            for (const auto& weak : named.queues)
                if (auto existing = weak.lock(); existing && existing->name() == queueName && !existing->closed)
                    queue = existing;
        }
        // A second opener joins the queue with the limits its first creator gave; its own limits
        // go unused.
        if (!queue) {
            queue = std::make_shared<MsgQueueObject>(queueName, options->dwMaxMessages, options->cbMaxMessage);
            if (!queueName.empty())
                named.queues.push_back(queue);
        }
    }
    return device.AddHandle(std::make_shared<MsgQueueEnd>(queue, options->bReadAccess != FALSE));
}

BOOL ReadMsgQueue(HANDLE handle, void* buffer, DWORD bufferSize, DWORD* bytesRead, DWORD timeout, DWORD* flags) {
    Device& device = CurrentDevice();
    std::unique_lock guard(device.lock());
    auto end = std::dynamic_pointer_cast<MsgQueueEnd>(device.Object(handle));
    if (!end || !end->reader()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto queue = end->queue();
    // Closing also ends the wait, but messages still queued at that time are delivered first.
    if (!device.Block(guard, CurrentThread(), [&] { return !queue->messages.empty() || queue->closed; },
                      Deadline(timeout))) {
        SetLastError(ERROR_TIMEOUT);
        return FALSE;
    }
    if (queue->messages.empty()) {
        SetLastError(ERROR_INVALID_HANDLE); // closed while waiting
        return FALSE;
    }
    // A reference into the deque, so the size and bytes must be used before pop_front destroys the
    // message.
    auto& message = queue->messages.front();
    // The message is dropped: a 10-byte message read into 8 bytes is gone, and the next read gets
    // the one after it.
    if (message.size() > bufferSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        queue->messages.pop_front();
        return FALSE;
    }
    std::memcpy(buffer, message.data(), message.size());
    if (bytesRead)
        *bytesRead = static_cast<DWORD>(message.size());
    if (flags)
        *flags = 0;
    queue->messages.pop_front();
    return TRUE;
}

BOOL WriteMsgQueue(HANDLE handle, const void* buffer, DWORD size, DWORD, DWORD) {
    Device& device = CurrentDevice();
    std::lock_guard guard(device.lock());
    auto end = std::dynamic_pointer_cast<MsgQueueEnd>(device.Object(handle));
    if (!end || end->reader() || !PushMessage(*end->queue(), buffer, size)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    device.WakeAll();
    return TRUE;
}

BOOL CloseMsgQueue(HANDLE handle) {
    Device& device = CurrentDevice();
    {
        std::lock_guard guard(device.lock());
        auto end = std::dynamic_pointer_cast<MsgQueueEnd>(device.Object(handle));
        if (!end)
            return FALSE;
        // Closing the reading end shuts the queue for writers too. Closing a writing end leaves it
        // open, so the reader can still drain it.
        if (end->reader())
            end->queue()->closed = true;
        device.WakeAll();
    }
    return CloseHandle(handle);
}

} // namespace ce
