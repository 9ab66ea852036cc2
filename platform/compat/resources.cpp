// String blocks, icons and the version record, served in the layouts the
// Win32 resource and version calls give.

#include "platform/compat/resources.h"

#include "platform/compat/testing.h"
#include "platform/compat/text_compare.h"

#include <algorithm>
#include <cstring>
#include <map>

using namespace compat;

namespace {

// Borrowed, not owned; null until setProgramResources is called.
const ProgramResources* installedResources = nullptr;

// A string block: 16 entries, each a length in UTF-16 units and the text.
struct StringBlock {
    std::vector<WCHAR> data;
};

// Built once, on first use, from the table installed at that moment; a table installed later does
// not change it. Map nodes do not move, so the block addresses that FindResourceExW hands out as
// handles stay good.
std::map<UINT, StringBlock>& stringBlocks()
{
    static std::map<UINT, StringBlock> blocks = [] {
        std::map<UINT, std::vector<std::u16string>> texts;
        for (const StringResource& string : programResources().strings) {
            // Win32 numbers string blocks from 1: string 35 is entry 3 of block 3. A repeated id
            // replaces the earlier text.
            auto& entries = texts[string.id / 16 + 1];
            // Ids without a string keep an empty entry, written as a bare zero length, so a reader
            // can step over entries to reach the one it wants.
            entries.resize(16);
            entries[string.id % 16] = string.text;
        }
        std::map<UINT, StringBlock> built;
        for (auto& [block, entries] : texts) {
            StringBlock& out = built[block];
            for (const std::u16string& text : entries) {
                // There is no terminator: "OK" becomes 2, 'O', 'K'. The length has to fit in one
                // 16-bit unit.
                out.data.push_back(static_cast<WCHAR>(text.size()));
                out.data.insert(out.data.end(), text.begin(), text.end());
            }
        }
        return built;
    }();
    return blocks;
}

// GetFileVersionInfoW copies this out whole and VerQueryValueW points into the copy, so it must
// stay plain data without pointers.
struct VersionBlock {
    VS_FIXEDFILEINFO fixed;
    DWORD translation;
    WCHAR productName[128];
};

VersionBlock makeVersionBlock()
{
    const VersionRecord& record = programResources().version;
    VersionBlock block{};
    block.fixed.dwSignature = 0xFEEF04BD;
    block.fixed.dwStrucVersion = 0x00010000;
    block.fixed.dwProductVersionMS = (DWORD{record.productVersion[0]} << 16) | record.productVersion[1];
    block.fixed.dwProductVersionLS = (DWORD{record.productVersion[2]} << 16) | record.productVersion[3];
    block.fixed.dwFileVersionMS = (DWORD{record.fileVersion[0]} << 16) | record.fileVersion[1];
    block.fixed.dwFileVersionLS = (DWORD{record.fileVersion[2]} << 16) | record.fileVersion[3];
    // The language goes in the low word, so on a little-endian machine it comes first in memory,
    // as callers of the translation query expect.
    block.translation = (DWORD{record.codePage} << 16) | record.language;
    const std::u16string& name = options().productName.empty() ? record.productName : options().productName;
    // One unit is held back for the terminator, which is already there because the block starts
    // zeroed.
    std::size_t length = std::min<std::size_t>(name.size(), 127);
    std::copy_n(name.begin(), length, block.productName);
    return block;
}

// The path spells the language before the code page, the reverse of the translation's words, so
// the halves are swapped first: 0x04B00409 becomes "040904b0". Eight digits are written, leading
// zeros included.
std::u16string productNamePath(DWORD translation)
{
    static const char16_t* kDigits = u"0123456789abcdef";
    std::u16string path = u"\\StringFileInfo\\";
    DWORD code = (translation << 16) | (translation >> 16);
    for (int shift = 28; shift >= 0; shift -= 4)
        path.push_back(kDigits[(code >> shift) & 0xF]);
    return path + u"\\ProductName";
}

} // namespace

namespace compat {

void setProgramResources(const ProgramResources& resources)
{
    installedResources = &resources;
}

const ProgramResources& programResources()
{
    static const ProgramResources none{};
    return installedResources ? *installedResources : none;
}

// The handle is only compared with the addresses of the installed icons, never followed, so a null
// or foreign handle gives null.
const IconResource* iconFromHandle(HICON icon)
{
    for (const IconResource& candidate : programResources().icons)
        if (reinterpret_cast<HICON>(const_cast<IconResource*>(&candidate)) == icon)
            return &candidate;
    return nullptr;
}

} // namespace compat

HRSRC FindResourceExW(HMODULE, LPCWSTR type, LPCWSTR name, LANGID)
{
    if (type != RT_STRING)
        return nullptr;
    // The name is a block number carried in a pointer, not the address of a string.
    auto found = stringBlocks().find(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
    return found == stringBlocks().end() ? nullptr : reinterpret_cast<HRSRC>(&found->second);
}

// Gives a pointer into the static blocks, so the caller has nothing to free.
HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    return resource ? reinterpret_cast<StringBlock*>(resource)->data.data() : nullptr;
}

// LoadResource already gave the address of the data.
LPVOID LockResource(HGLOBAL data)
{
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? static_cast<DWORD>(reinterpret_cast<StringBlock*>(resource)->data.size() * sizeof(WCHAR)) : 0;
}

// The handle is the address of the entry in the installed table, which iconFromHandle recognises.
// Requested size and flags are ignored.
HANDLE LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int, int, UINT)
{
    if (type != IMAGE_ICON)
        return nullptr;
    auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    for (const IconResource& icon : programResources().icons)
        if (icon.id == id)
            return const_cast<IconResource*>(&icon);
    return nullptr;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name)
{
    // Only the address matters: a unique, non-null handle.
    static int arrow;
    return name == IDC_ARROW ? reinterpret_cast<HCURSOR>(&arrow) : nullptr;
}

// The file name is tested for null only; whatever file it names, the answer is the program's own
// record. Zero means no version information.
DWORD GetFileVersionInfoSizeW(LPCWSTR fileName, DWORD* handle)
{
    if (handle)
        *handle = 0;
    if (!fileName || !options().versionRecord)
        return 0;
    return sizeof(VersionBlock);
}

BOOL GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD size, LPVOID data)
{
    if (!fileName || !data || !options().versionRecord || size < sizeof(VersionBlock))
        return FALSE;
    VersionBlock block = makeVersionBlock();
    std::memcpy(data, &block, sizeof block);
    return TRUE;
}

// The data must come from GetFileVersionInfoW. Results point into that buffer and last no longer
// than it does.
BOOL VerQueryValueW(const void* data, LPCWSTR subBlock, LPVOID* value, UINT* length)
{
    if (!data || !subBlock || !value || !length)
        return FALSE;
    auto* block = static_cast<VersionBlock*>(const_cast<void*>(data));
    std::u16string_view path(subBlock);
    if (path == u"\\") {
        *value = &block->fixed;
        *length = sizeof block->fixed;
        return TRUE;
    }
    if (equalsIgnoringAsciiCase(path, u"\\VarFileInfo\\Translation")) {
        *value = &block->translation;
        *length = sizeof block->translation;
        return TRUE;
    }
    // The path is rebuilt from the translation in the buffer, so a caller that formats the pair it
    // queried gets a match, and another language does not. This length counts characters with the
    // terminator, while the two above count bytes.
    if (equalsIgnoringAsciiCase(path, productNamePath(block->translation))) {
        *value = block->productName;
        *length = static_cast<UINT>(std::char_traits<char16_t>::length(block->productName) + 1);
        return TRUE;
    }
    return FALSE;
}
