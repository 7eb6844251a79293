/*
 * Runs a simulated phone on a root folder. The constructor provisions the root and then builds the
 * device, which reads from it; Boot is a separate call that starts the shell and the StartUp
 * programs. Reboot throws the device away and goes through the same building and booting again,
 * with m_options carrying the choices from one device to the next. Start and ResolveExe work on
 * whichever device is current.
 */
#include "device/Phone.h"

#include "device/Provisioning.h"
#include "device/stock/StandInLog.h"
#include "device/stock/WeatherRefresh.h"
#include "platform/services/power/PowerManager.h"
#include "platform/services/runat/RunAtTimeService.h"
#include "platform/kernel/FileSystem.h"
#include "platform/shell/Shortcut.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace travona {

namespace {

constexpr const char16_t* kShellPath = u"\\Windows\\shell32.exe";
constexpr const char16_t* kStartUpFolder = u"\\Windows\\StartUp";
constexpr const char16_t* kSuiteFolder = u"\\Program Files\\Travona";
constexpr const char16_t* kWindowsFolder = u"\\Windows";

bool EndsWithIgnoringCase(const std::u16string& s, std::u16string_view suffix) {
    // The size test comes first because the subtraction would wrap for a shorter name. For
    // "cprog.lnk" the comparison starts at 9 - 4 = 5.
    return s.size() >= suffix.size() && ce::FileSystem::NamesEqual(std::u16string_view(s).substr(s.size() - suffix.size()), suffix);
}

} // namespace

Phone::Phone(Options options) : m_options(std::move(options)) {
    ProvisionOptions provision;
    provision.screen = m_options.screen;
    Provision(m_options.root, provision);
    MakeDevice();
}

Phone::~Phone() {
    if (m_device)
        m_device->Shutdown();
}

// Used by the constructor and by Reboot, so the images and the observer are registered anew on
// each device. The caller's extra images come last.
void Phone::MakeDevice() {
    ce::Device::Options options;
    options.root = m_options.root;
    options.clock = m_options.clock;
    options.local_time = m_options.local_time;
    m_device = std::make_unique<ce::Device>(options);
    RegisterProgramImages(*m_device);
    // The Today item stand-in keeps the weather summary in step with what the last update fetched.
    m_device->service<StandInLog>().AddTodayObserver(stock::RefreshWeatherOnUpdateMessage);
    if (m_options.extra_images)
        m_options.extra_images(*m_device);
}

void Phone::Reboot(std::optional<std::pair<int, int>> screen) {
    // References obtained from device() end here. The old device is gone before Provision rewrites
    // the settings and before a new one opens the same root.
    m_device.reset();
    if (screen) {
        m_options.screen = screen;
        ProvisionOptions provision;
        provision.screen = screen;
        Provision(m_options.root, provision);
    }
    MakeDevice();
    Boot();
}

void Phone::Boot() {
    auto shell = m_device->StartProcess(kShellPath, u"");
    // Lets the shell settle before anything else starts, also when the StartUp folder is left out.
    m_device->WaitIdle();
    if (!m_options.start_up)
        return;
    // The run-at-time service runs in the shell's process, as the phone's own services do. A
    // headless `run` leaves it out, so a registration that fell due while the phone was off does not
    // mix its program's messages into what `run` prints.
    if (shell) {
        // The thread captures the device itself rather than this, so it stays with the device it
        // was started on and does not look through m_device.
        ce::Device& device = *m_device;
        m_device->StartThread(*shell, [&device] { return device.service<ce::RunAtTimeService>().Serve(); });
    }
    std::vector<ce::FileSystem::Entry> entries;
    m_device->files().Find(std::u16string(kStartUpFolder) + u"\\*", entries);
    for (const auto& entry : entries) {
        if (entry.attributes & ce::FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const std::u16string path = std::u16string(kStartUpFolder) + u"\\" + entry.name;
        // A shortcut is read through its host path and starts its target with its arguments; one
        // that cannot be resolved or parsed is passed over. An .exe starts directly, and other
        // files are ignored.
        if (EndsWithIgnoringCase(entry.name, u".lnk")) {
            auto host = m_device->files().Resolve(path, ce::FileSystem::ResolveMode::MustExist);
            if (!host)
                continue;
            std::ifstream in(*host, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            if (auto shortcut = ce::ParseShortcut(text.str()))
                m_device->StartProcess(shortcut->target, shortcut->arguments);
        } else if (EndsWithIgnoringCase(entry.name, u".exe")) {
            m_device->StartProcess(path, u"");
        }
    }
    m_device->WaitIdle();
    // The battery driver's first report after boot, which the start-up programs are now there to hear.
    auto& power = m_device->service<ce::PowerManager>();
    // Hands the current level back unchanged, so a report goes out without altering the charge.
    power.SetBattery(power.battery_percent());
    m_device->WaitIdle();
}

std::u16string Phone::ResolveExe(const std::u16string& exe) {
    // One backslash anywhere makes the name a device path, and the folders below are not searched.
    if (exe.find(u'\\') != std::u16string::npos) {
        auto host = m_device->files().Resolve(exe, ce::FileSystem::ResolveMode::MustExist);
        return host ? m_device->files().DevicePathOf(*host) : std::u16string();
    }
    // For "cprog.exe" the suite folder is tried first and then \Windows, so a suite program wins
    // over a phone program of the same name.
    for (const char16_t* folder : {kSuiteFolder, kWindowsFolder}) {
        const std::u16string candidate = std::u16string(folder) + u"\\" + exe;
        if (auto host = m_device->files().Resolve(candidate, ce::FileSystem::ResolveMode::MustExist))
            if (!std::filesystem::is_directory(*host))
                return m_device->files().DevicePathOf(*host);
    }
    return {};
}

std::shared_ptr<ce::Process> Phone::Start(const std::u16string& exe, const std::u16string& args, ce::DWORD* error) {
    const std::u16string path = ResolveExe(exe);
    // StartProcess is not reached for an unknown name, so the error is filled in here; otherwise
    // it is left to StartProcess.
    if (path.empty()) {
        if (error)
            *error = ce::ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    return m_device->StartProcess(path, args, error);
}

} // namespace travona
