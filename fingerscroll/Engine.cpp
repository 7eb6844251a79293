#include "fingerscroll/Engine.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Stdio.h"
#include "platform/user/Cursor.h"
#include "platform/user/User.h"

namespace swipedeck {

void Engine::StreamCloser::operator()(ce::FILE* stream) const { ce::fclose(stream); }

Engine::Engine(Settings settings) : m_settings(std::move(settings)), m_speed(SpeedFactorsForLevel(m_settings.speedLevel)) {}

Engine::~Engine() = default;

std::shared_ptr<Engine> Engine::Start(Settings settings) {
    std::shared_ptr<Engine> engine(new Engine(std::move(settings)));
    engine->ReadConfiguration();
    engine->m_fling.Open();
    engine->m_watcher.Start(engine);
    return engine;
}

void Engine::ReadConfiguration() {
    // The reader opens the file by its multibyte name; a name that does not fit is treated as a
    // missing file rather than cut to another one.
    const std::string path = ce::WideToAnsi(m_settings.configPath);
    if (path.empty() || path.size() >= kConfigPathBytes)
        return;
    m_config.Read(path.c_str());
    // The log is created and held for the program's life; a folder that is not there leaves none.
    if (m_config.log_path())
        m_log.reset(ce::fopen(m_config.log_path()->c_str(), "wt"));
}

void Engine::Abandon() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_fling.Stop();
    m_watcher.RequestStop();
    m_table.Close();
    m_log.reset();
}

void Engine::Shutdown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    const ce::HCURSOR previous = ce::SetCursor(ce::LoadCursor(ce::HINSTANCE{}, ce::IDC_WAIT));
    // A fling runs in the target's process; it is stopped first and waited for, so no line scroll
    // of Swipedeck's arrives once shutdown is over.
    m_fling.StopAndWait(kShutdownWaitMs);
    m_watcher.Stop(kShutdownWaitMs);
    ce::SetCursor(previous);
    m_table.Close();
    m_fling.Close();
    m_log.reset();
}

} // namespace swipedeck
