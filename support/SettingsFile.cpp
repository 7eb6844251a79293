#include "support/SettingsFile.h"

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Strings.h"
#include "platform/kernel/Stdio.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace support {

namespace {

// The wanted key is compared as at most this many bytes of the device's code page.
constexpr std::size_t kMaxKeyBytes = 256;
constexpr std::string_view kBlanks = " \t\r\n";
constexpr int kRectFields = 4;

struct StreamCloser {
    void operator()(ce::FILE* stream) const { ce::fclose(stream); }
};
using Stream = std::unique_ptr<ce::FILE, StreamCloser>;

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A decimal C integer conversion: leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0. Values beyond 32 bits saturate rather than overflow.
std::int64_t ToInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    return negative ? -value : std::min(value, kLimit - 1);
}

ce::LONG ToCoordinate(std::int64_t value) {
    return static_cast<ce::LONG>(std::clamp(value, -kMaxLayoutCoordinate, kMaxLayoutCoordinate));
}

} // namespace

void SettingsFile::Bind(std::u16string path) {
    if (path.size() >= kMaxPathChars)
        path.resize(kMaxPathChars - 1);
    m_path = std::move(path);
}

bool SettingsFile::Load() {
    m_lines.clear();
    m_loaded = false;
    Stream stream(ce::_wfopen(m_path.c_str(), u"rt"));
    if (!stream) {
        // A missing file is left behind empty, so that the next load finds it and every lookup falls
        // back to the caller's default.
        Stream created(ce::_wfopen(m_path.c_str(), u"w"));
        if (!created)
            return false;
        m_loaded = true;
        return true;
    }
    std::array<char, kLinePieceBytes + 1> buffer{};
    while (ce::fgets(buffer.data(), static_cast<int>(buffer.size()), stream.get()))
        AddPiece(buffer.data());
    m_loaded = true;
    return true;
}

void SettingsFile::LoadText(std::string_view text) {
    m_lines.clear();
    while (!text.empty()) {
        // As a line read of at most 255 bytes: up to and including a line feed.
        std::size_t length = std::min<std::size_t>(text.size(), kLinePieceBytes);
        if (const auto feed = text.substr(0, length).find('\n'); feed != std::string_view::npos)
            length = feed + 1;
        std::string_view piece = text.substr(0, length);
        // The piece is copied as a C string would be: up to its first NUL.
        piece = piece.substr(0, piece.find('\0'));
        AddPiece(piece);
        text.remove_prefix(length);
    }
    m_loaded = true;
}

void SettingsFile::AddPiece(std::string_view piece) {
    if (!piece.empty() && piece.front() == '\n')
        return;
    // The line table grows as needed: a long file keeps every line rather than losing its end.
    m_lines.emplace_back(piece);
}

void SettingsFile::Unload() {
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_loaded = false;
}

std::optional<std::u16string> SettingsFile::FindValue(std::u16string_view key, int firstLine) const {
    if (!m_loaded)
        return std::nullopt;
    std::string wanted = ce::WideToAnsi(key);
    if (wanted.size() > kMaxKeyBytes)
        wanted.resize(kMaxKeyBytes);
    for (std::size_t i = static_cast<std::size_t>(std::max(firstLine, 0)); i < m_lines.size(); ++i) {
        const std::string_view line = m_lines[i];
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (ce::EqualIgnoringCase(Trim(line.substr(0, equals)), wanted))
            return ce::AnsiToWide(Trim(line.substr(equals + 1)));
    }
    return std::nullopt;
}

std::optional<std::u16string> SettingsFile::FindValueAfterMarker(std::u16string_view key,
                                                                 std::u16string_view marker) const {
    if (!m_loaded)
        return std::nullopt;
    const std::string wanted = ce::WideToAnsi(marker);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].find(wanted) != std::string::npos)
            return FindValue(key, static_cast<int>(i + 1));
    return FindValue(key, 0);
}

ce::RECT SettingsFile::ReadRect(std::u16string_view key, const ce::RECT& fallback) const {
    const auto value = FindValue(key, 0);
    if (!value)
        return fallback;
    const std::string text = ce::WideToAnsi(*value);
    std::array<std::string_view, kRectFields> fields;
    std::string_view rest = text;
    for (int i = 0; i < kRectFields - 1; ++i) {
        const auto comma = rest.find(',');
        if (comma == std::string_view::npos)
            return fallback;
        fields[static_cast<std::size_t>(i)] = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    // Further commas stay in the height field, where they end its number.
    fields[kRectFields - 1] = rest;
    std::array<std::int64_t, kRectFields> n{};
    for (std::size_t i = 0; i < n.size(); ++i)
        n[i] = ToInteger(Trim(fields[i]));
    return {ToCoordinate(n[0]), ToCoordinate(n[1]), ToCoordinate(n[0] + n[2] - 1),
            ToCoordinate(n[1] + n[3] - 1)};
}

} // namespace support
