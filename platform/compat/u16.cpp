#include "platform/compat/u16.h"

#include <string>

namespace {

std::u16string decode(const char* text, std::size_t length)
{
    std::u16string out;
    for (std::size_t i = 0; i < length;) {
        auto byte = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t n = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > length) {
            ++i;
        } else {
            cp = n == 1 ? byte : byte & (0x7F >> n);
            for (std::size_t k = 1; k < n; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += n;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string encode(const char16_t* wide, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        char32_t cp = wide[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < length && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[++i] - 0xDC00);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

template <class Out, class In>
int deliver(const In& converted, bool terminated, Out* buffer, int size)
{
    int needed = static_cast<int>(converted.size()) + (terminated ? 1 : 0);
    if (size == 0)
        return needed;
    if (!buffer || size < needed)
        return 0;
    std::copy(converted.begin(), converted.end(), buffer);
    if (terminated)
        buffer[converted.size()] = 0;
    return needed;
}

} // namespace

int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int length, LPWSTR wide, int wideLength)
{
    if (!text)
        return 0;
    bool terminated = length < 0;
    std::size_t count = terminated ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length);
    return deliver(decode(text, count), terminated, wide, wideLength);
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR wide, int wideLength, LPSTR text, int length, LPCSTR, BOOL*)
{
    if (!wide)
        return 0;
    bool terminated = wideLength < 0;
    std::size_t count = terminated ? std::char_traits<char16_t>::length(wide) : static_cast<std::size_t>(wideLength);
    return deliver(encode(wide, count), terminated, text, length);
}
