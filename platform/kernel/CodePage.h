#pragma once
// Conversions between the device's ANSI code page (1252 unless the device settings say otherwise) and
// UTF-16, with the platform's calling convention: a length of -1 means "up to and including the NUL",
// a destination size of 0 asks for the needed size.

#include "platform/kernel/Types.h"

#include <string>
#include <string_view>

namespace ce {

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr UINT CP_OEMCP = 1; // the device has one code page for both

inline constexpr DWORD MB_PRECOMPOSED = 0x00000001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008; // fail instead of substituting
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

inline constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

// The device's ANSI code page: the device settings' one, 1252 when no device is current.
UINT GetACP();
BOOL IsValidCodePage(UINT codePage);

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcBytes, WCHAR* dst, int dstChars);
// A character the code page lacks becomes `defaultChar` ("?" when null) and sets *usedDefaultChar.
// For CP_UTF8 both must be null, and an unpaired surrogate becomes U+FFFD.
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcChars, char* dst, int dstBytes,
                        const char* defaultChar, BOOL* usedDefaultChar);

// Conveniences over the two calls, for the device's ANSI code page unless another is given.
std::u16string AnsiToWide(std::string_view bytes, UINT codePage = CP_ACP);
std::string WideToAnsi(std::u16string_view text, UINT codePage = CP_ACP);
std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view text);

} // namespace ce
