/*
 * Converts text between byte code pages and UTF-16 through iconv. The public calls check their
 * arguments, settle the source length, run Decode or Encode into a temporary string, and let
 * Deliver copy it out or report its size. Converter::Run does the bulk work and stops at whatever
 * iconv cannot convert; Decode and Encode then substitute, step over it and carry on from there.
 * Errors travel as return codes inside and become SetLastError plus a result of 0 at the public
 * calls.
 */
#include "platform/kernel/CodePage.h"

#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace ce {

namespace {

constexpr UINT kDefaultCodePage = 1252;
constexpr char16_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";
constexpr char kDefaultChar = '?';
constexpr std::size_t kOutputChunk = 1024;
// The byte order is spelled out so that iconv writes no byte order mark and the bytes match what
// AppendUnit produces, low byte first.
constexpr const char* kUtf16 = "UTF-16LE";

// One conversion descriptor, opened for one call: iconv state is not safe to share between threads,
// and opening is cheap next to the text the programs convert.
class Converter {
  public:
    Converter(const std::string& to, const std::string& from)
        : m_handle(::iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        // iconv_open reports failure with a handle of -1, which must not be passed to iconv_close.
        if (ok())
            ::iconv_close(m_handle);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // Converts from `in` onwards into `out`; false when it stops at a sequence it cannot convert,
    // with `in` and `left` at that sequence.
    bool Run(const char*& in, std::size_t& left, std::string& out) {
        while (left > 0) {
            // Room for the usual growth in one step: iconv pays a set-up cost on every call.
            const std::size_t used = out.size();
            // Twice the input is exactly what single-byte text needs as UTF-16: 3000 bytes get
            // 6000 bytes of room. Short inputs get kOutputChunk.
            const std::size_t chunk = std::max(kOutputChunk, left * 2);
            out.resize(used + chunk);
            char* to = out.data() + used;
            std::size_t room = chunk;
            char* from = const_cast<char*>(in); // iconv's signature; it does not write the input
            const std::size_t result = ::iconv(m_handle, &from, &left, &to, &room);
            // Saved at once, because the resize below may allocate and change errno.
            const int code = errno;
            in = from;
            // Cuts off the part iconv did not fill, so that out ends at the last converted byte
            // even when the call failed half-way.
            out.resize(out.size() - room);
            // E2BIG just means the room ran out; the loop goes round again with a fresh chunk. Any
            // other error leaves `in` at the offending sequence for the caller.
            if (result == static_cast<std::size_t>(-1) && code != E2BIG)
                return false;
        }
        return true;
    }

    // Puts the descriptor back into its initial state, so that a skipped sequence does not affect
    // how the text after it is read.
    void Reset() { ::iconv(m_handle, nullptr, nullptr, nullptr, nullptr); }

  private:
    iconv_t m_handle;
};

// Decode and Encode call this first, since the names and the rule for undefined bytes depend on a
// real code page number.
UINT Effective(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_OEMCP ? GetACP() : codePage;
}

std::string IconvName(UINT codePage) {
    constexpr UINT kUsAscii = 20127;
    constexpr UINT kKoi8R = 20866;
    constexpr UINT kKoi8U = 21866;
    constexpr UINT kIsoFirst = 28591;
    constexpr UINT kIsoLast = 28599;
    if (codePage == CP_UTF8)
        return "UTF-8";
    if (codePage == kUsAscii)
        return "ASCII";
    if (codePage == kKoi8R)
        return "KOI8-R";
    if (codePage == kKoi8U)
        return "KOI8-U";
    // 28595, for example, becomes "ISO-8859-5".
    if (codePage >= kIsoFirst && codePage <= kIsoLast)
        return "ISO-8859-" + std::to_string(codePage - kIsoFirst + 1);
    // A number iconv has no table for still gets a name here; opening it fails and Converter::ok()
    // then says so.
    return "CP" + std::to_string(codePage);
}

// The phone's single-byte Windows code pages give the bytes they leave undefined the code point of
// the same number, so every byte survives a round trip.
bool KeepsUndefinedBytes(UINT codePage) {
    return (codePage >= 1250 && codePage <= 1258) || codePage == 874;
}

// Tries the single byte on a descriptor of its own, which leaves the caller's conversion
// undisturbed. A name that cannot be opened gives false.
bool ByteUndefined(const std::string& name, unsigned char byte) {
    Converter decode(kUtf16, name);
    const char in[1] = {static_cast<char>(byte)};
    const char* from = in;
    std::size_t left = 1;
    std::string out;
    return decode.ok() && !decode.Run(from, left, out);
}

void AppendUnit(std::string& bytes, char16_t unit) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
}

DWORD Decode(UINT codePage, DWORD flags, std::string_view bytes, std::u16string& text) {
    codePage = Effective(codePage);
    Converter convert(kUtf16, IconvName(codePage));
    if (!convert.ok())
        return ERROR_INVALID_PARAMETER;
    std::string wide;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (!convert.Run(in, left, wide)) {
        // Strict callers get the error before `text` is touched, whatever had been converted up to
        // this point.
        if (flags & MB_ERR_INVALID_CHARS)
            return ERROR_NO_UNICODE_TRANSLATION;
        // One byte is replaced at a time, so a good byte right behind a bad one survives: in
        // UTF-8, E2 41 gives U+FFFD and then "A".
        AppendUnit(wide, KeepsUndefinedBytes(codePage) ? static_cast<unsigned char>(*in) : kReplacement);
        ++in;
        --left;
        convert.Reset();
    }
    text.resize(wide.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(wide[2 * i]) |
                                        (static_cast<unsigned char>(wide[2 * i + 1]) << 8));
    return ERROR_SUCCESS;
}

// Appends the converted text to `bytes`, handling one character at a time where iconv gives up.
// *usedDefaultChar is written on success; the early error returns leave it alone.
DWORD Encode(UINT codePage, std::u16string_view text, const char* defaultChar, BOOL* usedDefaultChar,
             std::string& bytes) {
    codePage = Effective(codePage);
    const bool utf8 = codePage == CP_UTF8;
    if (utf8 && (defaultChar || usedDefaultChar))
        return ERROR_INVALID_PARAMETER;
    const std::string name = IconvName(codePage);
    Converter convert(name, kUtf16);
    if (!convert.ok())
        return ERROR_INVALID_PARAMETER;
    std::string wide;
    wide.reserve(text.size() * 2);
    for (char16_t unit : text)
        AppendUnit(wide, unit);
    const char* in = wide.data();
    std::size_t left = wide.size();
    bool usedDefault = false;
    while (!convert.Run(in, left, bytes)) {
        // `in` counts bytes and `text` counts 16-bit units, hence the division by two.
        const std::size_t index = static_cast<std::size_t>(in - wide.data()) / 2;
        const char16_t unit = text[index];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && index + 1 < text.size() &&
                          text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF;
        if (utf8) {
            bytes += kUtf8Replacement;
        } else if (KeepsUndefinedBytes(codePage) && unit < 0x100 &&
                   ByteUndefined(name, static_cast<unsigned char>(unit))) {
            bytes += static_cast<char>(unit);
        } else {
            bytes += defaultChar ? *defaultChar : kDefaultChar;
            usedDefault = true;
        }
        // A surrogate pair the code page lacks is one character: four bytes are skipped and a
        // single default character stands for it.
        const std::size_t skip = pair ? 4 : 2;
        in += skip;
        left -= skip;
        convert.Reset();
    }
    if (usedDefaultChar)
        *usedDefaultChar = usedDefault ? TRUE : FALSE;
    return ERROR_SUCCESS;
}

// Sizes are in characters of type Char, not bytes. With four characters and room for three, the
// first three are copied, the last error is set and 0 is returned.
template <class Char> int Deliver(const std::basic_string<Char>& result, Char* dst, int dstSize) {
    if (dstSize == 0)
        return static_cast<int>(result.size());
    const std::size_t room = static_cast<std::size_t>(dstSize);
    std::memcpy(dst, result.data(), std::min(room, result.size()) * sizeof(Char));
    if (result.size() > room) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return static_cast<int>(result.size());
}

} // namespace

UINT GetACP() {
    return OnDeviceThread() ? CurrentDevice().settings().code_page : kDefaultCodePage;
}

// The two aliases are refused because they stand for another page; any other number is valid if
// iconv can open it.
BOOL IsValidCodePage(UINT codePage) {
    if (codePage == CP_ACP || codePage == CP_OEMCP)
        return FALSE;
    return Converter(kUtf16, IconvName(codePage)).ok() ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcBytes, WCHAR* dst, int dstChars) {
    if (!src || srcBytes == 0 || srcBytes < -1 || dstChars < 0 || (dstChars > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the NUL is converted and counted: "abc" gives 4, whereas a length of 3 gives 3 and
    // no terminator in dst.
    const std::size_t length = srcBytes == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(srcBytes);
    std::u16string text;
    if (const DWORD error = Decode(codePage, flags, std::string_view(src, length), text);
        error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    return Deliver(text, dst, dstChars);
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* src, int srcChars, char* dst, int dstBytes,
                        const char* defaultChar, BOOL* usedDefaultChar) {
    if (!src || srcChars == 0 || srcChars < -1 || dstBytes < 0 || (dstBytes > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string_view text =
        srcChars == -1 ? std::u16string_view(src, std::char_traits<char16_t>::length(src) + 1)
                       : std::u16string_view(src, static_cast<std::size_t>(srcChars));
    std::string bytes;
    if (const DWORD error = Encode(codePage, text, defaultChar, usedDefaultChar, bytes);
        error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    return Deliver(bytes, dst, dstBytes);
}

// The error code is dropped, so an unknown code page yields an empty string. Without flags, bad
// bytes are substituted and do not fail.
std::u16string AnsiToWide(std::string_view bytes, UINT codePage) {
    std::u16string text;
    Decode(codePage, 0, bytes, text);
    return text;
}

std::string WideToAnsi(std::u16string_view text, UINT codePage) {
    std::string bytes;
    Encode(codePage, text, nullptr, nullptr, bytes);
    return bytes;
}

std::u16string Utf8ToWide(std::string_view utf8) {
    return AnsiToWide(utf8, CP_UTF8);
}

std::string WideToUtf8(std::u16string_view text) {
    return WideToAnsi(text, CP_UTF8);
}

} // namespace ce
