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

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int srcBytes, WCHAR* dst, int dstChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* src, int srcChars, char* dst, int dstBytes,
                        const char* defaultChar, BOOL* usedDefaultChar);

// Conveniences over the two calls, for the device's ANSI code page unless another is given.
std::u16string AnsiToWide(std::string_view bytes, UINT codePage = CP_ACP);
std::string WideToAnsi(std::u16string_view text, UINT codePage = CP_ACP);
std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view text);

} // namespace ce
