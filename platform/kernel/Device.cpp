/*
 * Runs programs as processes and threads of a simulated device, each device thread on a host
 * thread of its own. StartProcess maps a file to a registered entry, StartThread launches
 * RunThread, and EndThread settles exit codes and wakes whoever waits. A waiting thread sits in
 * Block, which checks its condition under m_lock, publishes that it is blocked and sleeps on its
 * signal; Wake, Advance and the idle checks work from that published state. Termination is
 * cooperative: a request is set, and Block throws ThreadTerminated when it sees it. Hooks, joins
 * and last-handle callbacks run with m_lock free.
 */
#include "platform/kernel/Device.h"

#include "platform/kernel/DeviceSettingsFile.h"
#include "platform/kernel/FileSystem.h"

#include <algorithm>
#include <fstream>

namespace ce {

namespace {

// The calling thread's place on a device. This is the platform's notion of "the current thread", not
// program state: each host thread that runs device code has its own.
struct CurrentContext {
    // These pointers own nothing: RunThread's shared_ptr or the HostScope's members keep the
    // thread alive while they are set.
    Device* device = nullptr;
    Process* process = nullptr;
    Thread* thread = nullptr;
};
thread_local CurrentContext t_current;

constexpr DWORD kExitCodeCrashed = 0xC0000005; // what the phone reports for a program that faulted
constexpr DWORD kExitCodeTerminated = 1;

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' '))
        s.pop_back();
    return s;
}

// Widens byte by byte, which is right for ASCII alone.
std::u16string AsciiToU16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

} // namespace

// Valid on a thread that is on a device; elsewhere the pointers are null. Code that may run in
// both places asks OnDeviceThread first, as GetACP does.
Device& CurrentDevice() { return *t_current.device; }
Process& CurrentProcess() { return *t_current.process; }
Thread& CurrentThread() { return *t_current.thread; }
bool OnDeviceThread() { return t_current.thread != nullptr; }

Device::Device(Options options) : m_root(std::move(options.root)), m_clock(options.clock) {
    // The folder has to exist before the FileSystem is built on it.
    std::filesystem::create_directories(files_root());
    m_settings = LoadDeviceSettings(m_root);
    m_files = std::make_unique<FileSystem>(files_root());
    if (options.local_time)
        m_clock.SetLocalMs(SystemTimeToMs(*options.local_time));
}

Device::~Device() {
    // Program threads are joined first, so none is still running when the services shut down.
    Shutdown();
    for (auto& service : m_services)
        service->Shutdown();
    // Removed one by one from the back, so services go in the reverse of their order in the list;
    // all of them have had Shutdown called by then.
    while (!m_services.empty())
        m_services.pop_back();
}

void Device::SaveSettings() const { SaveDeviceSettings(m_root, m_settings); }

void Device::RegisterImage(const std::u16string& name, ProgramEntry entry) {
    std::lock_guard guard(m_lock);
    m_images[name] = std::move(entry);
}

const ProgramEntry* Device::FindImage(const std::u16string& name) const {
    std::lock_guard guard(m_lock);
    auto it = m_images.find(name);
    return it == m_images.end() ? nullptr : &it->second;
}

// Starts the program a file on the device stands for. The file holds no code: its first line is
// the magic word followed by the name under which the entry was registered. On failure the result
// is null and *error, if given, has the reason; on success *error is left as it was.
std::shared_ptr<Process> Device::StartProcess(const std::u16string& exePath, const std::u16string& commandLine,
                                              DWORD* error) {
    auto fail = [&](DWORD code) -> std::shared_ptr<Process> {
        if (error)
            *error = code;
        return nullptr;
    };
    if (m_shuttingDown)
        return fail(ERROR_ACCESS_DENIED);
    const auto hostPath = m_files->Resolve(exePath, FileSystem::ResolveMode::MustExist);
    if (!hostPath || std::filesystem::is_directory(*hostPath))
        return fail(ERROR_FILE_NOT_FOUND);
    std::ifstream image(*hostPath, std::ios::binary);
    std::string line;
    std::getline(image, line);
    // Drops a carriage return or trailing spaces, which would otherwise become part of the name
    // and make the lookup fail.
    line = Trim(line);
    constexpr std::string_view kMagic = "TRAVONA-IMAGE ";
    if (line.rfind(kMagic, 0) != 0)
        return fail(193); // ERROR_BAD_EXE_FORMAT
    const std::u16string imageName = AsciiToU16(line.substr(kMagic.size()));
    const ProgramEntry* entry = FindImage(imageName);
    if (!entry)
        return fail(193);

    std::shared_ptr<Process> process;
    {
        // Held just for the id and the list, and released before StartThread, which takes the same
        // lock.
        std::lock_guard guard(m_lock);
        process = std::make_shared<Process>(*this, m_nextProcessId++, m_files->DevicePathOf(*hostPath), commandLine);
        m_processes.push_back(process);
    }
    // The thread gets its own copies of entry, instance and arguments, since it outlives this
    // call.
    ProgramEntry run = *entry;
    const HINSTANCE instance = process->instance();
    std::u16string args = commandLine;
    StartThread(*process, [run, instance, args] { return static_cast<DWORD>(run(instance, args, 5)); });
    return process;
}

std::shared_ptr<Thread> Device::StartThread(Process& process, std::function<DWORD()> body) {
    std::shared_ptr<Thread> thread;
    std::vector<std::shared_ptr<Thread>> finished;
    {
        std::unique_lock guard(m_lock);
        const DeviceLockHeld held(*this, guard);
        thread = std::make_shared<Thread>(*this, process, m_nextThreadId++, true);
        // Counted before the host thread exists, so a thread that ends at once finds itself in
        // live_threads when EndThread takes it out again.
        ++process.state(held).live_threads;
        process.state(held).threads.push_back(thread);
        // Threads that have ended are joined here, so a long-running device does not collect them.
        auto done = std::stable_partition(m_threads.begin(), m_threads.end(),
                                          [&](const auto& t) { return !t->state(held).ended; });
        finished.assign(std::make_move_iterator(done), std::make_move_iterator(m_threads.end()));
        m_threads.erase(done, m_threads.end());
        m_threads.push_back(thread);
        // The host thread is made under the lock: a thread that ends at once is swept by the next
        // StartThread, which must find its host already set to join it.
        thread->StartHost([this, thread, body = std::move(body)]() mutable { RunThread(thread, std::move(body)); });
    }
    // Joining waits for a host thread to finish, so it is done after the lock is released and
    // holds nobody else up.
    for (auto& t : finished)
        t->JoinHost();
    return thread;
}

// The body of each device thread's host thread. It makes the thread current, runs the program code
// and turns every way of leaving it into an exit code for EndThread.
void Device::RunThread(std::shared_ptr<Thread> thread, std::function<DWORD()> body) {
    t_current = CurrentContext{this, &thread->process(), thread.get()};
    DWORD code = kExitCodeCrashed;
    try {
        code = body();
    } catch (const ThreadTerminated&) {
        std::unique_lock guard(m_lock);
        const auto& state = thread->state(DeviceLockHeld(*this, guard));
        // STILL_ACTIVE here means the request came without a code, as it does when the main thread
        // returns or the device shuts down; TerminateProcess stores its own code first.
        code = state.exit_code == STILL_ACTIVE ? kExitCodeTerminated : state.exit_code;
    } catch (...) {
        // A program that throws ends its own process, never the device.
        code = kExitCodeCrashed;
    }
    EndThread(*thread, code);
    // Cleared after EndThread, because the exit hooks and the program's own object still rely on
    // the current device, process and thread.
    t_current = CurrentContext{};
}

void Device::AddThreadExitHook(ThreadHook hook) {
    std::lock_guard guard(m_hookLock);
    m_threadHooks.push_back(std::move(hook));
}

void Device::AddProcessExitHook(ProcessHook hook) {
    std::lock_guard guard(m_hookLock);
    m_processHooks.push_back(std::move(hook));
}

// Returns a copy, so that the hooks run without m_hookLock. A hook may therefore add another one,
// which takes part from the next exit on.
std::vector<Device::ThreadHook> Device::ThreadHooks() const {
    std::lock_guard guard(m_hookLock);
    return m_threadHooks;
}

std::vector<Device::ProcessHook> Device::ProcessHooks() const {
    std::lock_guard guard(m_hookLock);
    return m_processHooks;
}

void Device::EndThread(Thread& thread, DWORD exitCode) {
    // Runs before m_lock is taken, so a hook is free to make device calls that lock it.
    for (auto& hook : ThreadHooks())
        hook(thread);
    Process& process = thread.process();
    bool last = false;
    {
        std::unique_lock guard(m_lock);
        last = process.state(DeviceLockHeld(*this, guard)).live_threads == 1;
    }
    if (last) {
        for (auto& hook : ProcessHooks())
            hook(process);
        // The program's own object goes on its own thread, while its device is still current.
        process.program_object().reset();
        // CloseHandlesOf takes m_lock itself, which is why this stands between the two locked
        // sections.
        CloseHandlesOf(process.id());
    }
    std::unique_lock guard(m_lock);
    const DeviceLockHeld held(*this, guard);
    auto& self = thread.state(held);
    auto& owner = process.state(held);
    self.ended = true;
    self.exit_code = exitCode;
    // A mutex still owned here would have no thread left to release it. The list may hold nothing
    // but Mutex objects, as the cast is unchecked.
    for (auto& object : self.owned_mutexes)
        static_cast<Mutex&>(*object).Abandon(thread);
    self.owned_mutexes.clear();
    // Threads are appended to the process as they start, so the one StartProcess made is at the
    // front.
    const bool isMain = !owner.threads.empty() && owner.threads.front().get() == &thread;
    if (isMain) {
        // A code that TerminateProcess has already set is kept.
        if (owner.exit_code == STILL_ACTIVE)
            owner.exit_code = exitCode;
        // Returning from the program's entry ends the whole process, as on the phone.
        for (auto& other : owner.threads)
            if (!other->state(held).ended) {
                other->state(held).terminate_requested = true;
                Wake(*other);
            }
    }
    // The process ends with its last thread, not with its main one. If main returns 0 while two
    // workers are blocked, the exit code is 0 at once and the count goes from 3 to 2; the workers
    // then throw out of Block, and `ended` is set when the second one arrives here.
    if (--owner.live_threads == 0) {
        if (owner.exit_code == STILL_ACTIVE)
            owner.exit_code = exitCode;
        owner.ended = true;
        m_processes.erase(std::remove_if(m_processes.begin(), m_processes.end(),
                                         [&](const auto& p) { return p.get() == &process; }),
                          m_processes.end());
    }
    // Threads waiting for this thread, its process or an abandoned mutex look at their conditions
    // again.
    WakeAll();
    // WaitProcessExit and WaitIdle sleep on this condition variable, not on a thread's signal, so
    // WakeAll does not reach them.
    m_idleChanged.notify_all();
}

std::vector<std::shared_ptr<Process>> Device::Processes() const {
    std::lock_guard guard(m_lock);
    return m_processes;
}

// Finds running programs: EndThread takes a process off the list when its last thread goes, and
// the process of a HostScope is not put on it.
std::shared_ptr<Process> Device::FindProcess(DWORD id) const {
    std::lock_guard guard(m_lock);
    for (const auto& p : m_processes)
        if (p->id() == id)
            return p;
    return nullptr;
}

bool Device::WaitProcessExit(Process& process, std::chrono::milliseconds hostTimeout) {
    std::unique_lock guard(m_lock);
    const DeviceLockHeld held(*this, guard);
    // The timeout is in host time, also when the device clock is manual. False means it ran out
    // first.
    return m_idleChanged.wait_for(guard, hostTimeout, [&] { return process.state(held).ended; });
}

bool Device::HasEnded(const Process& process) const {
    std::unique_lock guard(m_lock);
    return process.state(DeviceLockHeld(*this, guard)).ended;
}

DWORD Device::ExitCodeOf(const Process& process) const {
    std::unique_lock guard(m_lock);
    const auto& state = process.state(DeviceLockHeld(*this, guard));
    // The code may be fixed earlier, by TerminateProcess or the main thread, but it is not shown
    // until the last thread has gone.
    return state.ended ? state.exit_code : STILL_ACTIVE;
}

// Asks every live thread of the process to stop and returns without waiting for them;
// WaitProcessExit does the waiting. A process that has ended keeps its exit code.
void Device::TerminateProcess(Process& process, DWORD exitCode) {
    std::unique_lock guard(m_lock);
    const DeviceLockHeld held(*this, guard);
    auto& state = process.state(held);
    if (state.ended)
        return;
    if (state.exit_code == STILL_ACTIVE)
        state.exit_code = exitCode;
    for (auto& thread : state.threads)
        if (auto& other = thread->state(held); !other.ended) {
            other.terminate_requested = true;
            other.exit_code = exitCode;
            Wake(*thread);
        }
}

HANDLE Device::AddHandle(std::shared_ptr<KernelObject> object) {
    // A device process's handles are closed when it ends, as the phone does; a host attachment's
    // stay with the host.
    const DWORD owner = OnDeviceThread() && &CurrentDevice() == this && CurrentThread().counted() ? CurrentProcess().id() : 0;
    std::lock_guard guard(m_lock);
    return HANDLE{m_handles.Add(std::move(object), owner)};
}

// The objects leave the table under the lock, but their callbacks run after it, so that a callback
// can take the lock itself.
void Device::CloseHandlesOf(DWORD processId) {
    std::vector<std::shared_ptr<KernelObject>> closing;
    {
        std::lock_guard guard(m_lock);
        closing = m_handles.RemoveOwnedBy(processId);
    }
    for (auto& object : closing)
        if (object.use_count() == 1)
            object->OnLastHandleClosed();
}

std::shared_ptr<KernelObject> Device::Object(HANDLE handle) const {
    return m_handles.Find(handle.value);
}

bool Device::CloseHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> object;
    {
        std::lock_guard guard(m_lock);
        object = m_handles.Remove(handle.value);
    }
    if (!object)
        return false;
    // A count of 1 means that the local pointer is the last one: no other handle, waiter or owner
    // still holds the object.
    if (object.use_count() == 1)
        object->OnLastHandleClosed();
    return true;
}

std::shared_ptr<Mutex> Device::FindNamedMutex(const std::u16string& name) const {
    // Without this test an empty name would match any mutex whose own name is empty.
    if (name.empty())
        return nullptr;
    // The predicate lets through nothing but a Mutex, which makes the static cast valid; a null
    // result stays null.
    return std::static_pointer_cast<Mutex>(m_handles.FindIf([&](const std::shared_ptr<KernelObject>& object) {
        const auto* mutex = dynamic_cast<const Mutex*>(object.get());
        return mutex && mutex->name() == name;
    }));
}

// The one place where a thread waits. `guard` must hold m_lock on entry and holds it again on
// return and when ThreadTerminated is thrown; `ready` is called under it. True means the condition
// was met, false that a limit passed. The order of the tests matters: termination beats
// everything, and a condition met right at the deadline counts as met. A deadline already past
// returns false without sleeping.
bool Device::Block(std::unique_lock<std::mutex>& guard, Thread& self, const std::function<bool()>& ready,
                   std::optional<std::uint64_t> deadline, std::optional<std::chrono::steady_clock::time_point> hostLimit) {
    const DeviceLockHeld held(*this, guard);
    for (;;) {
        if (self.state(held).terminate_requested)
            throw ThreadTerminated{};
        if (ready())
            return true;
        if (deadline && m_clock.Ticks() >= *deadline)
            return false;
        if (hostLimit && std::chrono::steady_clock::now() >= *hostLimit)
            return false;
        // Published under the lock for IsIdleLocked, NextDueLocked and Wake to read while this
        // thread sleeps.
        self.state(held).blocked = true;
        self.state(held).deadline = deadline;
        // This may have been the last busy thread, so WaitIdle has to look again.
        if (self.counted())
            m_idleChanged.notify_all();
        std::optional<WakeSignal::TimePoint> until;
        // On a manual clock a deadline has no host time; the thread sleeps until Advance moves the
        // ticks and wakes it.
        if (deadline && m_clock.mode() == ClockMode::Real)
            until = m_clock.HostTimeOf(*deadline);
        if (hostLimit && (!until || *hostLimit < *until))
            until = hostLimit;
        // Armed while the lock is still held. Wakes are raised under the lock, so one that comes
        // between the unlock and the Wait falls after the arming.
        const std::uint32_t armed = self.signal().Arm();
        guard.unlock();
        // Sent with the lock free, so the threads woken do not run straight into it.
        PassWakes(self);
        self.signal().Wait(armed, until);
        guard.lock();
        // Wake has cleared this already, but a wait that ended by its time limit has not.
        self.state(held).blocked = false;
        self.state(held).deadline.reset();
    }
}

// Needs m_lock held. Clearing `blocked` makes the thread count as busy from this moment, before it
// has actually run, so WaitIdle cannot mistake the gap for idleness; a second Wake then does
// nothing.
void Device::Wake(Thread& thread) {
    // A thread that is not blocked looks at its condition under the lock before it blocks again.
    auto& state = thread.state(DeviceLockHeld(*this));
    if (!state.blocked)
        return;
    state.blocked = false;
    thread.signal().Raise();
    thread.signal().Notify();
}

// The same as Wake, but the Notify is left to PassWakes. PassWakes reads the handoffs without a
// lock, so `self` has to be the calling thread, and it must get there after unlocking, as Block
// does.
void Device::WakeOnRelease(Thread& self, Thread& target) {
    auto& state = target.state(DeviceLockHeld(*this));
    if (!state.blocked)
        return;
    // Unblocked and raised now, under the lock, so idleness and the target's own wait see it at
    // once; only the system call waits for the lock to be free.
    state.blocked = false;
    target.signal().Raise();
    // A shared pointer, since the target might end before its Notify is sent.
    self.handoffs().push_back(target.shared_from_this());
}

void Device::PassWakes(Thread& self) {
    auto& handoffs = self.handoffs();
    if (handoffs.empty())
        return;
    for (auto& target : handoffs)
        target->signal().Notify();
    handoffs.clear();
}

// Needs m_lock held. Each blocked thread tests its condition in Block and goes back to sleep if
// nothing has changed for it.
void Device::WakeAll() {
    // Wake passes over a thread that is not blocked.
    for (auto& thread : m_threads)
        Wake(*thread);
    for (auto& thread : m_hostThreads)
        Wake(*thread);
}

bool Device::IsIdleLocked() const {
    const DeviceLockHeld held(*this);
    const std::uint64_t now = m_clock.Ticks();
    for (const auto& thread : m_threads) {
        const auto& state = thread->state(held);
        if (state.ended || !thread->counted())
            continue;
        // A blocked thread whose deadline has come is about to run and counts as busy: at tick 100
        // a deadline of 100 means not idle, one of 101 means idle.
        if (!state.blocked || (state.deadline && *state.deadline <= now))
            return false;
    }
    return true;
}

// The earliest deadline among the blocked device threads, or nothing if none of them has one.
// Threads of a HostScope are not in m_threads and do not count.
std::optional<std::uint64_t> Device::NextDueLocked() const {
    const DeviceLockHeld held(*this);
    std::optional<std::uint64_t> next;
    for (const auto& thread : m_threads)
        if (const auto& state = thread->state(held);
            !state.ended && state.blocked && state.deadline && (!next || *state.deadline < *next))
            next = state.deadline;
    return next;
}

std::optional<std::uint64_t> Device::NextDue() {
    std::lock_guard guard(m_lock);
    return NextDueLocked();
}

bool Device::WaitIdle(std::chrono::milliseconds hostTimeout) {
    const auto limit = std::chrono::steady_clock::now() + hostTimeout;
    std::unique_lock guard(m_lock);
    while (!IsIdleLocked()) {
        auto until = limit;
        // On the real clock a due deadline wakes its thread by itself; look again when it falls.
        if (m_clock.mode() == ClockMode::Real)
            if (auto next = NextDueLocked())
                until = std::min(until, m_clock.HostTimeOf(*next) + std::chrono::milliseconds(1));
        // Running into `until` before `limit` just leads to another look; the wait gives up once
        // the full timeout has passed.
        if (m_idleChanged.wait_until(guard, until) == std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= limit)
            return IsIdleLocked();
    }
    return true;
}

// Moves a manual clock forward; a real one is left alone. From tick 100 with 50 ms and deadlines
// at 120 and 150, the steps are 120, 150 and 150 again. A thread woken at 120 that then sleeps for
// 10 ms gets its own step at 130. The timeout applies to each settling, not to the whole call.
void Device::Advance(std::uint64_t ms, std::chrono::milliseconds hostTimeout) {
    if (m_clock.mode() != ClockMode::Manual)
        return;
    std::uint64_t target;
    {
        std::lock_guard guard(m_lock);
        target = m_clock.Ticks() + ms;
    }
    // Step from one due deadline to the next, letting the device settle in between, so that what
    // falls due fires in order and at its own time.
    for (;;) {
        WaitIdle(hostTimeout);
        std::unique_lock guard(m_lock);
        const DeviceLockHeld held(*this, guard);
        auto next = NextDueLocked();
        // An overdue deadline must not pull the step back behind the present tick.
        const std::uint64_t step = (next && *next <= target) ? std::max(*next, m_clock.Ticks()) : target;
        m_clock.SetTicks(step);
        for (auto& thread : m_threads)
            if (const auto& state = thread->state(held); state.blocked && state.deadline && *state.deadline <= step)
                Wake(*thread);
        // A deadline that fell on the target itself calls for one more round, as the thread it
        // woke may set another within reach.
        if (step >= target && !(next && *next <= target))
            break;
    }
    WaitIdle(hostTimeout);
}

void Device::SetLocalTime(const SYSTEMTIME& st) {
    std::lock_guard guard(m_lock);
    m_clock.SetLocalMs(SystemTimeToMs(st));
}

// Lets a host thread act as a device thread by giving it a process and thread of its own. Both
// stay out of m_processes and m_threads, so idleness and Shutdown pass over them, while
// m_hostThreads lets WakeAll reach them.
Device::HostScope::HostScope(Device& device, const std::u16string& exePath) : m_device(device) {
    {
        std::unique_lock guard(device.m_lock);
        const DeviceLockHeld held(device, guard);
        m_process = std::make_shared<Process>(device, device.m_nextProcessId++, exePath, u"");
        m_thread = std::make_shared<Thread>(device, *m_process, device.m_nextThreadId++, false);
        m_process->state(held).threads.push_back(m_thread);
        m_process->state(held).live_threads = 1;
        device.m_hostThreads.push_back(m_thread);
    }
    // Saved so that scopes can nest. They must be undone in reverse order on the thread that made
    // them, as t_current belongs to that thread.
    m_previous[0] = t_current.device;
    m_previous[1] = t_current.process;
    m_previous[2] = t_current.thread;
    t_current = CurrentContext{&device, m_process.get(), m_thread.get()};
}

Device::HostScope::~HostScope() {
    // The hooks run while this scope is still current, before the earlier context is restored.
    for (auto& hook : m_device.ThreadHooks())
        hook(*m_thread);
    for (auto& hook : m_device.ProcessHooks())
        hook(*m_process);
    {
        std::unique_lock guard(m_device.m_lock);
        const DeviceLockHeld held(m_device, guard);
        m_thread->state(held).ended = true;
        m_process->state(held).ended = true;
        m_process->state(held).live_threads = 0;
        auto& hosts = m_device.m_hostThreads;
        hosts.erase(std::remove(hosts.begin(), hosts.end(), m_thread), hosts.end());
        m_device.WakeAll();
    }
    t_current = CurrentContext{static_cast<Device*>(m_previous[0]), static_cast<Process*>(m_previous[1]),
                               static_cast<Thread*>(m_previous[2])};
}

// Stops all programs and waits for their threads. The destructor calls it too, and a second call
// finds m_threads empty and returns. It must not be called from a device thread, which would be
// joining itself.
void Device::Shutdown() {
    std::vector<std::shared_ptr<Thread>> threads;
    {
        std::unique_lock guard(m_lock);
        const DeviceLockHeld held(*this, guard);
        if (m_shuttingDown && m_threads.empty())
            return;
        m_shuttingDown = true;
        for (auto& process : m_processes)
            for (auto& thread : process->state(held).threads)
                if (auto& state = thread->state(held); !state.ended) {
                    state.terminate_requested = true;
                    Wake(*thread);
                }
        // Copied so that the joins can run without the lock, which every ending thread needs in
        // EndThread.
        threads = m_threads;
    }
    for (auto& thread : threads)
        thread->JoinHost();
    std::lock_guard guard(m_lock);
    m_threads.clear();
    m_processes.clear();
}

} // namespace ce
