#pragma once
// A thread's message queue: messages sent to it by other threads and waiting for their reply, posted
// messages, its timers and its quit request. The device lock guards it.

#include "platform/kernel/Types.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace ce {

class Thread;

struct SentMessage {
    HWND hwnd;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    Thread* sender = nullptr;
};

// A posted message and the extra information that came with it (keybd_event's, say).
struct PostedMessage {
    MSG msg;
    LPARAM extra = 0;
};

struct ThreadTimer {
    HWND hwnd;
    UINT id = 0;
    UINT period = 0;
    std::uint64_t due = 0;
    std::function<void(HWND, UINT, UINT, DWORD)> proc;
};

class ThreadMessages {
public:
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<PostedMessage> posted;
    LPARAM extra_info = 0; // of the message last taken off the queue, for GetMessageExtraInfo
    std::vector<ThreadTimer> timers;
    std::vector<std::shared_ptr<SentMessage>> waiting_replies; // sends this thread is blocked in
    bool quit = false;
    int quit_code = 0;
    int send_depth = 0;
    // Windows of this thread that wait for WM_PAINT, in the order they were invalidated.
    std::vector<HWND> paint_pending;
    bool in_send_message = false;
};

} // namespace ce
