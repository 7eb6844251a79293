#pragma once
// The running phone as the viewer sees it: console commands, one at a time, and the screen.

#include "device/console/Console.h"
#include "device/viewer/ViewerBackend.h"

#include <mutex>

namespace travona {

class PhoneBackend final : public viewer::ViewerBackend {
public:
    explicit PhoneBackend(Phone& phone) : m_phone(phone), m_console(phone, Console::Kind::Live) {}

    viewer::CommandResult Execute(const std::vector<std::string>& args) override;
    std::vector<std::uint8_t> ScreenPng() override;
    viewer::ScreenSize ScreenDimensions() override;
    std::uint64_t ScreenVersion() override;
    bool WaitScreenChange(std::uint64_t seen, std::chrono::milliseconds timeout, std::stop_token stop) override;


private:
    Phone& m_phone;
    Console m_console;
    std::mutex m_consoleLock; // console commands run one after another, as typed
};

} // namespace travona
