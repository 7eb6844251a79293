#include "weather/PageDownload.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Stdio.h"
#include "platform/services/net/UrlMon.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace skyfetch {

namespace {

// What the download thread and its caller share. The caller may give up on the thread, so the
// state is owned jointly and outlives whichever of the two ends first.
struct DownloadState final : public ce::IBindStatusCallback {
    DownloadState(std::u16string a, std::u16string t) : address(std::move(a)), target(std::move(t)) {}

    ce::HRESULT OnProgress(ce::ULONG progress, ce::ULONG, ce::ULONG, ce::LPCWSTR) override {
        if (progress > PageDownload::kMaxPageBytes)
            tooLarge = true;
        if (abandoned.load() || tooLarge.load())
            return ce::E_ABORT;
        return ce::S_OK;
    }

    const std::u16string address;
    const std::u16string target;
    std::atomic<bool> abandoned{false};
    std::atomic<bool> succeeded{false};
    // A page refused for its size would be as large on the next try: it is not tried again.
    std::atomic<bool> tooLarge{false};
};

ce::DWORD DownloadThread(const std::shared_ptr<DownloadState>& state) {
    for (int attempt = 0; attempt < PageDownload::kTries && !state->abandoned.load() && !state->tooLarge.load();
         ++attempt)
        if (ce::SUCCEEDED(ce::URLDownloadToFile(nullptr, state->address.c_str(), state->target.c_str(), 0,
                                                state.get()))) {
            state->succeeded = true;
            break;
        }
    return 0;
}

std::optional<std::u16string> ReadPage(const std::u16string& file) {
    ce::FILE* stream = ce::_wfopen(file.c_str(), u"rb");
    if (!stream)
        return std::nullopt;
    std::u16string page;
    std::vector<char> chunk(PageDownload::kChunkBytes);
    std::size_t total = 0;
    bool tooLarge = false;
    for (;;) {
        const std::size_t n = ce::fread(chunk.data(), 1, chunk.size(), stream);
        if (n == 0)
            break;
        total += n;
        if (total > PageDownload::kMaxPageBytes) {
            tooLarge = true;
            break;
        }
        // Each chunk is text of its own, ended by a zero byte if it holds one.
        const auto end = std::find(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n), '\0');
        page += ce::AnsiToWide(std::string_view(chunk.data(), static_cast<std::size_t>(end - chunk.begin())));
    }
    ce::fclose(stream);
    ce::DeleteFile(file.c_str());
    if (tooLarge)
        return std::nullopt;
    return page;
}

} // namespace

std::optional<std::u16string> PageDownload::Fetch(const std::u16string& address,
                                                  const std::u16string& targetFile) {
    // A file left by an earlier, abandoned download must never pass for this page.
    ce::DeleteFile(targetFile.c_str());
    auto state = std::make_shared<DownloadState>(address, targetFile);
    ce::HANDLE thread = ce::CreateThread(
        nullptr, 0, [state](void*) { return DownloadThread(state); }, nullptr, 0, nullptr);
    if (!thread)
        return std::nullopt;
    if (ce::WaitForSingleObject(thread, kWaitMs) != ce::WAIT_OBJECT_0) {
        // The transfer notices at its next progress call and ends without touching the target.
        state->abandoned = true;
        ce::WaitForSingleObject(thread, ce::INFINITE);
    }
    ce::CloseHandle(thread);
    if (!state->succeeded.load() || state->abandoned.load()) {
        ce::DeleteFile(targetFile.c_str());
        return std::nullopt;
    }
    return ReadPage(targetFile);
}

} // namespace skyfetch
