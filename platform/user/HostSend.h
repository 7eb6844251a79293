#pragma once
// Sending a message from the host side (the console, and through it `travona ctl` and the viewer)
// with a limit in host time, so that a program whose thread has stopped answering cannot hang them.
// As a send with a time-out that gives up on hung threads does on the phone: the wait ends when the
// limit passes, and a thread that has not yet taken a message whose sender gave up on it is taken
// for hung, so the next send to it gives up at once instead of waiting the whole limit again. A
// message given up on stays queued; the window gets it when its thread comes back, and its answer
// goes nowhere.

#include "platform/kernel/Types.h"

#include <chrono>

namespace ce {

struct HostSendResult {
    enum class Outcome {
        Answered, // `result` holds the answer
        NoWindow, // no such window
        TimedOut, // no answer within the limit
        Hung,     // not sent: the thread has not taken an earlier message given up on
    };
    Outcome outcome = Outcome::NoWindow;
    LRESULT result = 0;
};

// Called inside a Device::HostScope. While it waits the calling thread still answers what is sent to
// it, as SendMessage does.
HostSendResult SendMessageWithin(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 std::chrono::milliseconds limit);

} // namespace ce
