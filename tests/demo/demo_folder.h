#pragma once

#include "tests/support/temp_folder.h"

#include <filesystem>

namespace kesto::test {

// A working folder holding the demo game as the build packed it, the
// program's folder as `kesto` finds it: kesto_win/1.aeg.
class DemoFolder : public TempFolder {
public:
    DemoFolder()
    {
        std::filesystem::create_directories(pathOf("kesto_win"));
        std::filesystem::copy_file(KESTO_DEMO_ARCHIVE, pathOf("kesto_win/1.aeg"));
    }
};

} // namespace kesto::test
