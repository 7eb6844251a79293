/*
 * Appends text to a size-limited log, opening and closing the file within each call so that no
 * handle stays open between writes. When the addition would pass the limit, the current file takes
 * the old one's place and the text starts a new file.
 */
#include "lock/DiagnosticLog.h"

#include "shared/LockContract.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Stdio.h"

#include <cstdio>

namespace lockveil {

namespace {

class Stream {
public:
    explicit Stream(const std::u16string& path) : m_file(ce::_wfopen(path.c_str(), u"a")) {}
    ~Stream() { Close(); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ce::FILE* get() const { return m_file; }
    void Close() {
        // Clearing the pointer lets the destructor run after an early Close without closing twice.
        if (m_file)
            ce::fclose(m_file);
        m_file = nullptr;
    }

private:
    ce::FILE* m_file;
};

// Returns 0 on failure too, which makes AppendLog write without renaming.
std::size_t SizeOf(ce::FILE* file) {
    if (ce::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long size = ce::ftell(file);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

} // namespace

DiagnosticLog::DiagnosticLog()
    : DiagnosticLog(travona::kLockLogFile, travona::kLockLogOldFile, kDefaultLimit) {}

DiagnosticLog::DiagnosticLog(std::u16string path, std::u16string oldPath, std::size_t limit)
    : m_path(std::move(path)), m_oldPath(std::move(oldPath)), m_limit(limit) {}

void DiagnosticLog::AppendLog(std::u16string_view text) const {
    const std::string bytes = ce::WideToAnsi(text);
    Stream log(m_path);
    if (!log.get())
        return;
    const std::size_t size = SizeOf(log.get());
    // With a limit of 65536 and 65500 bytes present, 36 more still fit and 37 do not. An empty log
    // takes even an oversized text.
    if (size > 0 && size + bytes.size() > m_limit) {
        // The file is closed before it is renamed, and the old log deleted first because MoveFile
        // does not replace an existing file.
        log.Close();
        ce::DeleteFile(m_oldPath.c_str());
        // A log that cannot be renamed goes on growing rather than lose the line.
        ce::MoveFile(m_path.c_str(), m_oldPath.c_str());
        Stream fresh(m_path);
        if (fresh.get())
            ce::fwrite(bytes.data(), 1, bytes.size(), fresh.get());
        return;
    }
    ce::fwrite(bytes.data(), 1, bytes.size(), log.get());
}

} // namespace lockveil
