#pragma once
// One phone: a device on a root folder with the suite and the phone's own programs installed. Booting
// starts the shell, then what the StartUp folder holds, as the phone does.

#include "platform/kernel/Device.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace travona {

class Phone {
public:
    struct Options {
        std::filesystem::path root;
        ce::ClockMode clock = ce::ClockMode::Real;
        std::optional<ce::SYSTEMTIME> local_time;
        std::optional<std::pair<int, int>> screen; // changes the root's settings
        bool start_up = true;                      // run the StartUp folder after the shell
        // More program images, registered on every boot (the tests' own programs).
        std::function<void(ce::Device&)> extra_images;
    };

    explicit Phone(Options options);
    ~Phone();
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;

    ce::Device& device() { return *m_device; }
    const Options& options() const { return m_options; }

    // Starts the shell and, if asked, the StartUp folder's programs and shortcuts.
    void Boot();
    // Ends every process and boots a fresh device on the same root (a script's second `boot`).
    void Reboot(std::optional<std::pair<int, int>> screen);

    // EXE is a device path, or a bare file name looked for in "\Program Files\Travona" and then
    // "\Windows". Empty when nothing is found.
    std::u16string ResolveExe(const std::u16string& exe);
    std::shared_ptr<ce::Process> Start(const std::u16string& exe, const std::u16string& args, ce::DWORD* error = nullptr);

private:
    void MakeDevice();

    Options m_options;
    std::unique_ptr<ce::Device> m_device;
};

// Registers every program image the phone can run: the suite's and the phone's own.
void RegisterProgramImages(ce::Device& device);

} // namespace travona
