#pragma once

// Conversions between UTF-8, the narrow code page, and UTF-16 text.
// CP_ACP is UTF-8 here, the same as CP_UTF8. Malformed input never fails a
// conversion: each bad byte or unpaired surrogate becomes U+FFFD.

#include "platform/compat/win32.h"

#include <string>
#include <string_view>

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

// Counts of -1 mean NUL-terminated input, the terminator included in the
// output. With an output size of 0 the call answers the size it needs; a size
// too small gives 0 with ERROR_INSUFFICIENT_BUFFER. Other code pages give 0
// with ERROR_INVALID_PARAMETER. Flags are ignored.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out, int outUnits);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* text, int units, char* out, int outBytes,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

namespace compat {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

} // namespace compat
