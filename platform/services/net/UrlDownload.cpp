/*
 * Downloads a web address into a part file beside the target and moves it over the target once the
 * transfer has succeeded. The calling thread drives libcurl's multi interface itself in short
 * steps, so that between steps it can report progress and notice that it has to stop. Received
 * bytes go from libcurl through WriteReceived into the PartFile, and the Transfer carries the byte
 * count and any write failure back to the loop. Cleanup rests on destructors: whichever way the
 * call ends, the handles are released and an unfinished part file is deleted.
 */
#include "platform/services/net/UrlMon.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Strings.h"
#include "platform/services/net/NetService.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace ce {

namespace {

// How long one look at the transfer waits for the network before the caller's callback and the
// thread's end are checked again (host time; the transfer itself is the outside world's).
constexpr int kPollMs = 50;
constexpr long kMaxRedirects = 10;
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows CE; PPC; 240x320)";

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

// Keeps the easy handle in the multi handle for the length of one transfer.
class Attached {
public:
    // Must be destroyed before either handle is cleaned up, so it lives in an inner scope of the
    // download.
    Attached(CURLM* multi, CURL* easy) : m_multi(multi), m_easy(easy) { curl_multi_add_handle(multi, easy); }
    ~Attached() { curl_multi_remove_handle(m_multi, m_easy); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    CURLM* m_multi;
    CURL* m_easy;
};

// The partly written file beside the target; removed unless the download completed and took the
// target's place.
class PartFile {
public:
    PartFile(FileSystem& files, std::u16string path) : m_files(files), m_path(std::move(path)) {
        DWORD error = 0;
        m_file = files.Open(
            m_path, {.read = false, .write = true, .disposition = FileSystem::Disposition::CreateAlways},
            error);
    }
    ~PartFile() {
        // The file is closed before it is deleted by path.
        m_file = FileSystem::OpenedFile{};
        if (!m_kept)
            m_files.DeleteFile(m_path);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    explicit operator bool() const { return static_cast<bool>(m_file); }
    // write() may take fewer bytes than asked, so it is repeated for the rest. Of 1000 bytes with
    // 600 taken, the second round starts at data + 600 with 400 left. A result of zero counts as
    // failure, which keeps the loop from spinning.
    bool Write(const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(m_file.fd(), data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    // Closes the part file first, so the move works on a finished file; nothing can be written
    // after this call. If the move fails, m_kept stays false and the destructor deletes the part
    // file.
    bool ReplaceTarget(std::u16string_view target) {
        m_file = FileSystem::OpenedFile{};
        m_kept = m_files.Move(m_path, target, FileSystem::Replace::Yes) == ERROR_SUCCESS;
        return m_kept;
    }

private:
    FileSystem& m_files;
    std::u16string m_path;
    FileSystem::OpenedFile m_file;
    bool m_kept = false;
};

struct Transfer {
    PartFile* file = nullptr;
    std::uint64_t received = 0;
    bool writeFailed = false;
};

// libcurl's write callback. Returning a number other than the bytes offered makes libcurl end the
// transfer with an error, so 0 stops it at the first failed write. Only bytes that were fully
// written are counted in received.
std::size_t WriteReceived(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (!transfer.file->Write(data, bytes)) {
        transfer.writeFailed = true;
        return 0;
    }
    transfer.received += bytes;
    return bytes;
}

bool IsWebAddress(std::u16string_view url) {
    return StartsWithIgnoringCase(url, u"http://") || StartsWithIgnoringCase(url, u"https://");
}

// The count is 64 bits wide but the callback takes 32, so a transfer beyond 4 GiB reports
// 0xFFFFFFFF from there on instead of wrapping round to a small number.
ULONG Clamped(std::uint64_t value) {
    return static_cast<ULONG>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

enum class Stop { None, Abandoned, ThreadEnding };

} // namespace

// Blocks until the transfer ends. Arguments, address and network condition are checked before the
// part file is created, so a call refused for those reasons leaves the file system untouched.
HRESULT URLDownloadToFile(IUnknown*, LPCWSTR url, LPCWSTR fileName, DWORD, IBindStatusCallback* callback) {
    if (!url || !fileName || !*fileName)
        return E_INVALIDARG;
    if (!IsWebAddress(url))
        return INET_E_INVALID_URL;
    Device& device = CurrentDevice();
    Thread& self = CurrentThread();
    {
        // The lock covers only this check and is released before the transfer, which may take
        // long. The network condition is not looked at again while the transfer runs.
        auto& net = device.service<NetService>();
        std::lock_guard guard(device.lock());
        if (!net.PathAvailableLocked())
            return INET_E_CANNOT_CONNECT;
    }
    const std::u16string target(fileName);
    // The thread's id keeps two threads that download to the same target from writing into one
    // part file: thread 7 fetching to a.cab writes a.cab.part7.
    const std::string part = ".part" + std::to_string(self.id());
    PartFile file(device.files(), target + std::u16string(part.begin(), part.end()));
    if (!file)
        return INET_E_DOWNLOAD_FAILURE;

    const std::string address = WideToUtf8(url);
    Transfer transfer{&file};
    Easy easy(curl_easy_init());
    Multi multi(curl_multi_init());
    if (!easy || !multi)
        return E_OUTOFMEMORY;
    curl_easy_setopt(easy.get(), CURLOPT_URL, address.c_str());
    // The address was checked above, but a redirect can name another scheme. The second option
    // holds redirects to the same two protocols.
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_MAXREDIRS, kMaxRedirects);
    // Without this an HTTP error page would be saved as if it were the file. With it, a status of
    // 400 or above ends the transfer with CURLE_HTTP_RETURNED_ERROR, which is told apart below.
    curl_easy_setopt(easy.get(), CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals, which would affect the whole process and not just this
    // thread.
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, WriteReceived);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &transfer);

    Stop stop = Stop::None;
    CURLcode result = CURLE_OK;
    {
        Attached attached(multi.get(), easy.get());
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            // No transfer is running any more, which covers both success and failure. The outcome
            // is found only in the DONE message.
            if (running == 0) {
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
                    if (message->msg == CURLMSG_DONE)
                        result = message->data.result;
                break;
            }
            // The total is passed as 0 while the transfer runs. The callback is called without the
            // device lock, so it may itself make calls that take it.
            const ULONG status = transfer.received > 0 ? BINDSTATUS_DOWNLOADINGDATA : BINDSTATUS_CONNECTING;
            if (callback && FAILED(callback->OnProgress(Clamped(transfer.received), 0, status, url))) {
                stop = Stop::Abandoned;
                break;
            }
            {
                // Checked once a round, so a request to end the thread is noticed after at most
                // about one poll interval plus the time spent in libcurl and the callback.
                std::unique_lock guard(device.lock());
                if (self.state(DeviceLockHeld(device, guard)).terminate_requested || device.shutting_down()) {
                    stop = Stop::ThreadEnding;
                    break;
                }
            }
            curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
        }
    }
    // Thrown only here, after the lock is released and the easy handle is detached. Unwinding then
    // frees the handles and deletes the part file.
    if (stop == Stop::ThreadEnding)
        throw ThreadTerminated{};
    if (stop == Stop::Abandoned)
        return E_ABORT;
    // A 404 answer gives INET_E_RESOURCE_NOT_FOUND; a refused connection, too many redirects or a
    // failed write gives INET_E_DOWNLOAD_FAILURE.
    if (result != CURLE_OK || transfer.writeFailed)
        return result == CURLE_HTTP_RETURNED_ERROR ? INET_E_RESOURCE_NOT_FOUND : INET_E_DOWNLOAD_FAILURE;
    if (!file.ReplaceTarget(target))
        return INET_E_DOWNLOAD_FAILURE;
    // The target is already replaced, so the callback's answer is ignored: it is too late to
    // abandon the download. Progress and total are equal here.
    if (callback)
        callback->OnProgress(Clamped(transfer.received), Clamped(transfer.received),
                             BINDSTATUS_ENDDOWNLOADDATA, url);
    return S_OK;
}

} // namespace ce
