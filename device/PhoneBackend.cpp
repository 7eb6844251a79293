/*
 * Connects the viewer to the phone: commands go to the console, and screen questions go straight
 * to the current device.
 */
#include "device/PhoneBackend.h"

#include "device/ScreenPicture.h"
#include "device/ScreenPng.h"
#include "platform/user/Screen.h"
#include "platform/user/WindowLock.h"

#include <csignal>
#include <unistd.h>

namespace travona {

viewer::CommandResult PhoneBackend::Execute(const std::vector<std::string>& args) {
    std::lock_guard guard(m_consoleLock);
    ConsoleResult result = m_console.Execute(args);
    // `exit` stops the phone as Ctrl+C does: the main thread waits for that signal.
    if (result.exit)
        ::kill(::getpid(), SIGTERM);
    return viewer::CommandResult{result.ok, result.text};
}

std::vector<std::uint8_t> PhoneBackend::ScreenPng() { return EncodeScreenPng(ScreenPicture(m_phone.device())); }

viewer::ScreenSize PhoneBackend::ScreenDimensions() {
    const auto& settings = m_phone.device().settings();
    return viewer::ScreenSize{settings.screen_width, settings.screen_height};
}

std::uint64_t PhoneBackend::ScreenVersion() {
    auto& device = m_phone.device();
    // The temporary lock lasts until the version has been read.
    return ce::WindowLock(device)->screen_version();
}

bool PhoneBackend::WaitScreenChange(std::uint64_t seen, std::chrono::milliseconds timeout, std::stop_token stop) {
    // Does not take m_consoleLock, so a viewer waiting for a change does not hold up commands.
    return m_phone.device().service<ce::WindowManager>().WaitScreenChange(seen, timeout, stop);
}

} // namespace travona
