#pragma once

// What a resource compiler would link into the program: its string table, its
// icons and its version record. The program hands its table over with
// setProgramResources() before anything asks for a resource.

#include "platform/compat/win32.h"

#include <cstdint>
#include <string>
#include <vector>

namespace compat {

struct StringResource {
    UINT id;
    std::u16string text;
};

// 0xAARRGGBB pixels, rows top-down.
struct IconResource {
    UINT id;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

struct VersionRecord {
    // Major, minor, build, revision.
    WORD productVersion[4];
    WORD fileVersion[4];
    LANGID language;
    WORD codePage;
    std::u16string productName;
};

struct ProgramResources {
    std::vector<StringResource> strings;
    std::vector<IconResource> icons;
    VersionRecord version;
};

// The table is the program's and lives as long as it does.
void setProgramResources(const ProgramResources& resources);
// The table handed over; an empty one before that.
const ProgramResources& programResources();

// The icon behind a handle that LoadImageW gave, or null.
const IconResource* iconFromHandle(HICON icon);

} // namespace compat
