/*
 * Finds the product's name and version for the rest of the program. readVersionInfo asks for the
 * executable's version record and lets readRecord fill the two shared texts from it; if the name
 * is still the placeholder afterwards, the working directory supplies one. Until that call the
 * accessors give the placeholder and an empty version.
 */
#include "core/version_info.h"

#include "platform/compat/win32.h"

#include <charconv>
#include <vector>

namespace kesto {
namespace {

constexpr std::u16string_view kPlaceholderName = u"KestoProductName";

std::u16string& nameText()
{
    static std::u16string name(kPlaceholderName);
    return name;
}

std::u16string& versionText()
{
    static std::u16string version;
    return version;
}

void appendNumber(std::u16string& out, unsigned value)
{
    // Eight digits are ample for the 16-bit halves passed in, which have at most five.
    char digits[8];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Gives four digits with leading zeros, highest first: 0x0409 becomes "0409".
void appendHex4(std::u16string& out, unsigned value)
{
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(kDigits[(value >> shift) & 0xF]);
}

void readRecord(const std::vector<BYTE>& block)
{
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), u"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        std::u16string version;
        appendNumber(version, HIWORD(fixed->dwProductVersionMS));
        version += u'.';
        appendNumber(version, LOWORD(fixed->dwProductVersionMS));
        version += u'.';
        appendNumber(version, HIWORD(fixed->dwProductVersionLS));
        version += u'.';
        appendNumber(version, LOWORD(fixed->dwProductVersionLS));
        versionText() = version;
    }
    if (!VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length) || length < 4)
        return;
    auto* translation = static_cast<const WORD*>(value);
    // String values are filed under language and code page in hex, so the pair 0x0409, 0x04B0
    // leads to "\StringFileInfo\040904b0\ProductName". Only the first translation listed is used.
    std::u16string path = u"\\StringFileInfo\\";
    appendHex4(path, translation[0]);
    appendHex4(path, translation[1]);
    path += u"\\ProductName";
    if (path.size() >= 128)
        return;
    if (VerQueryValueW(block.data(), path.c_str(), &value, &length))
        nameText() = static_cast<const WCHAR*>(value);
}

// The text after the last backslash of the working directory.
void nameAfterWorkingDirectory()
{
    char directory[260] = {};
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    // When the buffer is too small the call returns the size it needs, so a length at or past the
    // buffer means it holds no usable path.
    if (length == 0 || length >= sizeof directory)
        return;
    const char* slash = nullptr;
    for (const char* c = directory; *c; ++c)
        if (*c == '\\')
            slash = c;
    if (!slash)
        return;
    // A length of -1 makes the conversion include the terminating null in its count; pop_back
    // below removes it again.
    int units = MultiByteToWideChar(CP_ACP, 0, slash + 1, -1, nullptr, 0);
    if (units <= 0)
        return;
    std::u16string name(static_cast<std::size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, slash + 1, -1, name.data(), units);
    name.pop_back();
    nameText() = name;
}

} // namespace

std::u16string& productName()
{
    return nameText();
}

const std::u16string& productVersion()
{
    return versionText();
}

void readVersionInfo()
{
    WCHAR path[260] = {};
    GetModuleFileNameW(nullptr, path, 260);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) {
        versionText() = u"?.?.?";
    } else {
        std::vector<BYTE> block(size);
        if (GetFileVersionInfoW(path, handle, size, block.data()))
            readRecord(block);
    }
    // This covers a missing record, one without a product name and one that carries the
    // placeholder itself.
    if (nameText() == kPlaceholderName)
        nameAfterWorkingDirectory();
}

} // namespace kesto
