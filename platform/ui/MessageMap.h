#pragma once
// Message maps: a class lists the messages it handles and the member that handles each, and its
// window procedure looks a message up in its own map before its base class's.

#include "platform/kernel/Types.h"

#include <span>

namespace ce::ui {

template <class T> struct MessageEntry {
    UINT message;
    LRESULT (T::*handler)(WPARAM wParam, LPARAM lParam);
};

// Calls the handler of `message` in `map`, if it has one.
template <class T>
bool DispatchMessageMap(std::span<const MessageEntry<T>> map, T& object, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) {
    for (const auto& entry : map) {
        if (entry.message == message) {
            result = (object.*entry.handler)(wParam, lParam);
            return true;
        }
    }
    return false;
}

} // namespace ce::ui
