#include "fingerscroll/SlidewiseConfig.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Stdio.h"

#include <array>
#include <cstring>
#include <memory>

namespace swipedeck {

namespace {

struct StreamCloser {
    void operator()(ce::FILE* stream) const { ce::fclose(stream); }
};

// The C library's white space in its default locale; bytes above 0x7F are never blank.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view NextWord(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool SlidewiseConfig::Read(const char* path) {
    std::unique_ptr<ce::FILE, StreamCloser> stream(ce::fopen(path, "rt"));
    if (!stream)
        return false;
    std::array<char, kPieceBytes + 1> piece{};
    while (ce::fgets(piece.data(), static_cast<int>(piece.size()), stream.get()))
        ApplyPiece(std::string_view(piece.data(), std::strlen(piece.data())));
    return true;
}

void SlidewiseConfig::ApplyPiece(std::string_view piece) {
    // A zero byte ends the piece, as it ends the string the line reader hands back.
    piece = piece.substr(0, piece.find('\0'));
    if (piece.empty() || piece.front() == '[')
        return;
    std::string_view rest = piece;
    const std::string_view key = NextWord(rest);
    const std::string_view value = NextWord(rest);
    if (key.empty())
        return;
    if (EqualsIgnoringCase(key, "ONLY")) {
        if (EqualsIgnoringCase(value, "TRUE"))
            m_filter = Filter::OnlyListed;
    } else if (EqualsIgnoringCase(key, "APP")) {
        // An empty name could never match a process, and a full list keeps its first names.
        if (value.empty())
            return;
        if (m_apps.size() >= kMaxApps) {
            ++m_droppedApps;
            return;
        }
        std::u16string name = ce::AnsiToWide(value);
        if (name.size() > kMaxNameChars)
            name.resize(kMaxNameChars);
        m_apps.push_back(std::move(name));
    } else if (EqualsIgnoringCase(key, "LOGFILE")) {
        if (!value.empty())
            m_logPath = std::string(value);
    }
}

} // namespace swipedeck
