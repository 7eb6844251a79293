/*
 * Implements buffered text and binary streams over host file descriptors. _wfopen parses the mode,
 * opens the file through the device's file system and enters the stream in the device's
 * StreamTable. The other calls look the caller's pointer up there, hold the shared pointer they
 * get, lock the stream and then work on its buffers. Written bytes gather in memory until 4096 are
 * reached, or until a flush, seek, tell, read or close sends them to the host. The table's lock
 * guards the set of streams, and each stream's own lock guards its buffers and flags.
 */
#include "platform/kernel/Stdio.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/FileSystem.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Thread.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace ce {

namespace {

constexpr std::size_t kBufferSize = 4096;

struct StreamMode {
    FileSystem::OpenRequest request;
    bool text = true;
};

// "r", "w" or "a", then "+", "b" and "t" in any order, each at most once.
std::optional<StreamMode> ParseMode(std::u16string_view mode) {
    if (mode.empty())
        return std::nullopt;
    StreamMode result;
    using Disposition = FileSystem::Disposition;
    // The first letter fixes the disposition: "r" needs an existing file, "w" starts a new one and
    // "a" opens or creates. The third flag is set for "a" alone.
    switch (mode[0]) {
    case u'r':
        result.request = {true, false, false, Disposition::OpenExisting};
        break;
    case u'w':
        result.request = {false, true, false, Disposition::CreateAlways};
        break;
    case u'a':
        result.request = {false, true, true, Disposition::OpenAlways};
        break;
    default:
        return std::nullopt;
    }
    bool plus = false;
    bool binary = false;
    bool text = false;
    for (char16_t c : mode.substr(1)) {
        // Each letter maps to its own flag, and a flag already set means a repeat: "r+b" passes,
        // while "r++" and "rx" are refused.
        bool* flag = c == u'+' ? &plus : c == u'b' ? &binary : c == u't' ? &text : nullptr;
        if (!flag || *flag)
            return std::nullopt;
        *flag = true;
    }
    if (binary && text)
        return std::nullopt;
    // The plus adds the missing direction but leaves the disposition, so "r+" still fails on a
    // file that does not exist.
    if (plus) {
        result.request.read = true;
        result.request.write = true;
    }
    result.text = !binary;
    return result;
}

} // namespace

// A buffered stream on one host file. The buffer holds either bytes read ahead or bytes not yet
// written, never both: a switch between reading and writing settles the other side first.
class FILE {
  public:
    FILE(FileSystem::OpenedFile file, const StreamMode& mode)
        : m_file(std::move(file)), m_canRead(mode.request.read), m_canWrite(mode.request.write),
          m_text(mode.text) {}
    // Runs before m_file is destroyed, so the descriptor can still take the last bytes. The result
    // is lost here, which is why fclose flushes for itself.
    ~FILE() { FlushOut(); }
    FILE(const FILE&) = delete;
    FILE& operator=(const FILE&) = delete;

    // The methods below do not lock; the caller holds this for the whole operation.
    std::mutex& lock() { return m_lock; }
    bool eof() const { return m_eof; }
    bool error() const { return m_error; }
    void ClearFlags() {
        m_eof = false;
        m_error = false;
    }

    // One character as the mode delivers it, or EOF.
    int GetChar() {
        if (!StartReading())
            return EOF;
        const int c = RawGet();
        // The CR is already taken when RawPeek looks ahead, so the pair is recognised even when a
        // refill falls between its two bytes. "a\r\nb" is delivered as a, LF, b; a CR followed by
        // something else is returned as it is.
        if (c == '\r' && m_text && RawPeek() == '\n') {
            RawGet();
            return '\n';
        }
        return c;
    }

    char* GetLine(char* buffer, int n) {
        if (n <= 0 || !buffer)
            return nullptr;
        int i = 0;
        while (i < n - 1) {
            const int c = GetChar();
            if (c == EOF)
                break;
            buffer[i++] = static_cast<char>(c);
            if (c == '\n')
                break;
        }
        // With n of 1 there is room for the NUL alone, so an empty string is then a success and
        // not the end of the file.
        if (m_error || (i == 0 && n > 1))
            return nullptr;
        buffer[i] = 0;
        return buffer;
    }

    std::size_t Read(char* out, std::size_t bytes) {
        std::size_t done = 0;
        // Text must pass through GetChar to join CR LF pairs, and the count is of delivered
        // characters, not of file bytes. Binary data is copied in blocks below.
        if (m_text) {
            for (; done < bytes; ++done) {
                const int c = GetChar();
                if (c == EOF)
                    break;
                out[done] = static_cast<char>(c);
            }
            return done;
        }
        if (!StartReading())
            return 0;
        while (done < bytes) {
            if (m_pos == m_len && !Fill())
                break;
            // Takes what the buffer still has, up to what is wanted. For 5000 bytes from full
            // buffers of 4096, the first round copies 4096 and the second 904.
            const std::size_t n = std::min(bytes - done, m_len - m_pos);
            std::memcpy(out + done, m_buffer.data() + m_pos, n);
            m_pos += n;
            done += n;
        }
        return done;
    }

    // Success means that the bytes are buffered, not that the host has them. After a failure,
    // earlier parts of the data may already be in the file.
    bool Write(const char* data, std::size_t bytes) {
        if (!StartWriting())
            return false;
        for (std::size_t i = 0; i < bytes; ++i) {
            if (m_text && data[i] == '\n')
                m_out += '\r';
            m_out += data[i];
            // Tested after a whole CR LF pair is added, so the buffer can reach 4097 bytes before
            // it is flushed.
            if (m_out.size() >= kBufferSize && !FlushOut())
                return false;
        }
        return true;
    }

    // Empties m_out in either case: after a failure the unwritten rest is discarded and a later
    // flush does not retry it. With nothing pending it succeeds without touching the host.
    bool FlushOut() {
        const char* data = m_out.data();
        std::size_t left = m_out.size();
        while (left > 0) {
            const ssize_t n = ::write(m_file.fd(), data, left);
            if (n < 0 && errno == EINTR)
                continue;
            // A result of 0 counts as a failure too, or the loop could spin without progress.
            if (n <= 0) {
                m_error = true;
                m_out.clear();
                return false;
            }
            // The host may take fewer bytes than offered: if 6 of 10 go out, the next round offers
            // the other 4.
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        m_out.clear();
        return true;
    }

    long Tell() {
        // Pending bytes must reach the host first, or its position would not count them.
        if (!FlushOut())
            return -1;
        const off_t position = ::lseek(m_file.fd(), 0, SEEK_CUR);
        if (position < 0)
            return -1;
        // The host stands at the end of the read-ahead. With 4096 bytes read and 100 taken, 4096 -
        // 3996 gives 100. In text mode this counts file bytes, CRs included.
        const auto logical = static_cast<long long>(position) - static_cast<long long>(m_len - m_pos);
        if (logical > std::numeric_limits<long>::max())
            return -1;
        return static_cast<long>(logical);
    }

    bool Seek(long offset, int origin) {
        if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END)
            return false;
        // Pending bytes belong at the old position, so they go out before the move.
        if (!FlushOut())
            return false;
        off_t target = offset;
        // Must come before the buffer is dropped, since it needs the unread count. With the host
        // at 4096 and the program at 100, a seek of 10 becomes -3986 and lands on 110.
        if (origin == SEEK_CUR)
            target -= static_cast<off_t>(m_len - m_pos); // relative to what the program has read
        m_pos = m_len = 0;
        if (::lseek(m_file.fd(), target, origin) < 0)
            return false;
        m_eof = false;
        return true;
    }

  private:
    // Each read starts here. Pending output is written first, so the read continues behind it; a
    // stream not open for reading gets its error flag set.
    bool StartReading() {
        if (!m_canRead) {
            m_error = true;
            return false;
        }
        if (!m_out.empty() && !FlushOut())
            return false;
        return true;
    }

    bool StartWriting() {
        if (!m_canWrite) {
            m_error = true;
            return false;
        }
        // With 4096 bytes read and 100 taken, the host moves back 3996, so the write lands at 100
        // and not at 4096.
        if (m_pos < m_len) {
            // Bytes read ahead but not taken: put the host position back where the program is.
            ::lseek(m_file.fd(), -static_cast<off_t>(m_len - m_pos), SEEK_CUR);
            m_pos = m_len = 0;
        }
        return true;
    }

    // Discards the buffer, so it may be called only when all of it has been taken. It does not
    // consult m_eof: a read after the end asks the host again and can find bytes added since. The
    // loop repeats only for an interrupted call.
    bool Fill() {
        m_pos = m_len = 0;
        for (;;) {
            const ssize_t n = ::read(m_file.fd(), m_buffer.data(), m_buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                m_error = true;
            else if (n == 0)
                m_eof = true;
            else
                m_len = static_cast<std::size_t>(n);
            return n > 0;
        }
    }

    int RawGet() {
        if (m_pos == m_len && !Fill())
            return EOF;
        // Through unsigned char, so that the byte 0xFF comes out as 255 and is not mistaken for
        // the negative EOF.
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }

    int RawPeek() {
        if (m_pos == m_len && !Fill())
            return EOF;
        return static_cast<unsigned char>(m_buffer[m_pos]);
    }

    FileSystem::OpenedFile m_file;
    bool m_canRead;
    bool m_canWrite;
    bool m_text;
    bool m_eof = false;
    bool m_error = false;
    std::vector<char> m_buffer = std::vector<char>(kBufferSize);
    // When m_pos equals m_len the buffer is used up. Otherwise the host position is m_len - m_pos
    // bytes ahead of the program's, which Tell, Seek and StartWriting correct for.
    std::size_t m_pos = 0; // next byte of m_buffer to hand out
    std::size_t m_len = 0; // bytes of m_buffer read from the file
    std::string m_out;     // bytes written by the program, not yet by the host
    std::mutex m_lock;
};

namespace {

// The device's open streams. A stream is held by pointer identity, so a pointer that is not (or no
// longer) one of ours is refused instead of followed. Streams of a process are closed when it ends,
// and all that are left when the device goes.
class StreamTable final : public DeviceService {
  public:
    explicit StreamTable(Device& device) : m_device(device) {
        // The hook keeps a bare pointer to this table, so the table must outlive any call of it.
        device.AddProcessExitHook([this](Process& process) { CloseStreamsOf(process.id()); });
    }

    void CloseStreamsOf(DWORD processId) {
        // Declared outside the locked block, so the streams are released after the lock is. One
        // that another thread is still using lives until that call drops its pointer.
        std::vector<std::shared_ptr<FILE>> closing;
        {
            std::lock_guard guard(m_lock);
            for (auto it = m_streams.begin(); it != m_streams.end();) {
                if (it->second.process_id == processId) {
                    closing.push_back(std::move(it->second.stream));
                    it = m_streams.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // The streams write out what they hold as they go, outside the table's lock.
    }

    FILE* Add(std::unique_ptr<FILE> stream) {
        std::lock_guard guard(m_lock);
        CloseOrphans();
        // Taken before the unique pointer is moved from; this address is the key and also what the
        // program gets.
        FILE* key = stream.get();
        const Thread& opener = CurrentThread();
        m_streams.emplace(
            key, Owned{std::shared_ptr<FILE>(std::move(stream)), opener.process().id(), opener.counted()});
        return key;
    }

    // The shared pointer keeps the stream alive for the caller's whole operation, even if another
    // thread closes it meanwhile.
    std::shared_ptr<FILE> Find(FILE* stream) {
        std::lock_guard guard(m_lock);
        auto it = m_streams.find(stream);
        return it == m_streams.end() ? nullptr : it->second.stream;
    }

    // Lookup and removal are one step under the lock, so of two threads closing the same stream
    // just one gets it.
    std::shared_ptr<FILE> Remove(FILE* stream) {
        std::lock_guard guard(m_lock);
        auto it = m_streams.find(stream);
        if (it == m_streams.end())
            return nullptr;
        auto owned = std::move(it->second.stream);
        m_streams.erase(it);
        return owned;
    }

    // A snapshot, so the caller can lock and flush each stream without holding the table's lock.
    std::vector<std::shared_ptr<FILE>> All() {
        std::lock_guard guard(m_lock);
        std::vector<std::shared_ptr<FILE>> all;
        for (auto& [key, owned] : m_streams)
            all.push_back(owned.stream);
        return all;
    }

    void Shutdown() override {
        std::lock_guard guard(m_lock);
        m_streams.clear();
    }

  private:
    struct Owned {
        std::shared_ptr<FILE> stream;
        DWORD process_id;
        bool device_process; // host attachments are not in the process list; their streams live on
    };

    // Call with m_lock held. Drops the streams whose process can no longer be found by its id;
    // dropping the last reference writes out what they hold.
    void CloseOrphans() {
        for (auto it = m_streams.begin(); it != m_streams.end();) {
            if (it->second.device_process && !m_device.FindProcess(it->second.process_id))
                it = m_streams.erase(it);
            else
                ++it;
        }
    }

    Device& m_device;
    std::mutex m_lock;
    std::unordered_map<FILE*, Owned> m_streams;
};

// Null for a null pointer, a thread that is not a device thread, or a pointer not in the table.
// Callers turn that into their own failure value.
std::shared_ptr<FILE> Stream(FILE* stream) {
    if (!stream || !OnDeviceThread())
        return nullptr;
    return CurrentDevice().service<StreamTable>().Find(stream);
}

} // namespace

FILE* _wfopen(const char16_t* path, const char16_t* mode) {
    if (!OnDeviceThread())
        return nullptr;
    const auto parsed = mode ? ParseMode(mode) : std::nullopt;
    if (!path || !parsed) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    auto file = CurrentDevice().files().Open(path, parsed->request, error);
    if (!file) {
        // Both error channels are set: errno gets ENOENT for a missing file or path and EACCES for
        // any other failure, while the last error keeps the exact code.
        errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
        SetLastError(error);
        return nullptr;
    }
    return CurrentDevice().service<StreamTable>().Add(std::make_unique<FILE>(std::move(file), *parsed));
}

FILE* fopen(const char* path, const char* mode) {
    if (!path || !mode)
        return nullptr;
    return _wfopen(AnsiToWide(path).c_str(), AnsiToWide(mode).c_str());
}

int fclose(FILE* stream) {
    if (!stream || !OnDeviceThread())
        return EOF;
    // Out of the table first, so no later call can find the stream; the lock below then waits for
    // one already at work on it.
    const auto owned = CurrentDevice().service<StreamTable>().Remove(stream);
    if (!owned)
        return EOF;
    // Declared after owned, so it unlocks before the stream, and the mutex in it, can be
    // destroyed.
    std::lock_guard guard(owned->lock());
    return owned->FlushOut() ? 0 : EOF;
}

char* fgets(char* buffer, int n, FILE* stream) {
    const auto s = Stream(stream);
    if (!s)
        return nullptr;
    std::lock_guard guard(s->lock());
    return s->GetLine(buffer, n);
}

int fgetc(FILE* stream) {
    const auto s = Stream(stream);
    if (!s)
        return EOF;
    std::lock_guard guard(s->lock());
    return s->GetChar();
}

int fputc(int c, FILE* stream) {
    const auto s = Stream(stream);
    if (!s)
        return EOF;
    const char byte = static_cast<char>(c);
    std::lock_guard guard(s->lock());
    // The byte is returned unsigned: writing -1 stores 0xFF and returns 255, distinct from EOF.
    return s->Write(&byte, 1) ? static_cast<unsigned char>(byte) : EOF;
}

int fputs(const char* text, FILE* stream) {
    const auto s = Stream(stream);
    if (!s || !text)
        return EOF;
    std::lock_guard guard(s->lock());
    return s->Write(text, std::strlen(text)) ? 0 : EOF;
}

std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* stream) {
    const auto s = Stream(stream);
    if (!s || !buffer || size == 0 || count == 0)
        return 0;
    // Division tests whether size * count would overflow without computing it; size is not 0 here.
    if (count > std::numeric_limits<std::size_t>::max() / size)
        return 0;
    std::lock_guard guard(s->lock());
    // Only whole items count. With size 4, count 3 and 10 bytes left, the result is 2, though all
    // 10 bytes were consumed and stored.
    return s->Read(static_cast<char*>(buffer), size * count) / size;
}

std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, FILE* stream) {
    const auto s = Stream(stream);
    if (!s || !buffer || size == 0 || count == 0)
        return 0;
    if (count > std::numeric_limits<std::size_t>::max() / size)
        return 0;
    std::lock_guard guard(s->lock());
    // All or nothing: a failed write reports 0 items even if some bytes went out.
    return s->Write(static_cast<const char*>(buffer), size * count) ? count : 0;
}

int fprintf(FILE* stream, const char* format, ...) {
    const auto s = Stream(stream);
    if (!s || !format)
        return -1;
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring pass uses up args, so the formatting pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length >= 0) {
        // One extra byte for the NUL that vsnprintf adds, removed again below: "%d" with 42
        // measures 2, formats into 3 and writes 2.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
    }
    va_end(again);
    if (length < 0)
        return -1;
    std::lock_guard guard(s->lock());
    // The result is the formatted length, without the CRs that text mode adds.
    return s->Write(text.data(), text.size()) ? length : -1;
}

int fseek(FILE* stream, long offset, int origin) {
    const auto s = Stream(stream);
    if (!s)
        return -1;
    std::lock_guard guard(s->lock());
    return s->Seek(offset, origin) ? 0 : -1;
}

long ftell(FILE* stream) {
    const auto s = Stream(stream);
    if (!s)
        return -1;
    std::lock_guard guard(s->lock());
    return s->Tell();
}

void rewind(FILE* stream) {
    if (const auto s = Stream(stream)) {
        std::lock_guard guard(s->lock());
        s->Seek(0, SEEK_SET);
        // Seek clears the end-of-file flag only when it succeeds and leaves the error flag alone,
        // so both are cleared here.
        s->ClearFlags();
    }
}

int feof(FILE* stream) {
    const auto s = Stream(stream);
    if (!s)
        return 0;
    std::lock_guard guard(s->lock());
    // In binary mode a read that takes exactly the last bytes leaves this 0; the next read,
    // finding nothing, sets it.
    return s->eof() ? 1 : 0;
}

int ferror(FILE* stream) {
    const auto s = Stream(stream);
    if (!s)
        return 0;
    std::lock_guard guard(s->lock());
    return s->error() ? 1 : 0;
}

void clearerr(FILE* stream) {
    if (const auto s = Stream(stream)) {
        std::lock_guard guard(s->lock());
        s->ClearFlags();
    }
}

int fflush(FILE* stream) {
    if (!OnDeviceThread())
        return EOF;
    // A null stream flushes every stream in the device's table, including those that other
    // processes opened.
    if (!stream) {
        bool ok = true;
        for (const auto& s : CurrentDevice().service<StreamTable>().All()) {
            std::lock_guard guard(s->lock());
            // FlushOut stands first in the condition, so one failure does not keep the remaining
            // streams from being flushed.
            ok = s->FlushOut() && ok;
        }
        return ok ? 0 : EOF;
    }
    const auto s = Stream(stream);
    if (!s)
        return EOF;
    std::lock_guard guard(s->lock());
    return s->FlushOut() ? 0 : EOF;
}

} // namespace ce
