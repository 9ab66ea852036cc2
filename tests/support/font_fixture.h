#pragma once

#include "core/shared_ptr.h"
#include "platform/text/font_cache.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace kesto {
class Font;
}

namespace kesto::test {

// A working folder with the test font as "sans", FreeType started, and the
// font at 16 pixels loaded.
class FontFixture : public ::testing::Test {
protected:
    FontFixture();
    ~FontFixture() override;

    Font& font() const;

    TempFolder folder_;
    SharedPtr<FontCacheEntry> sans16_;
};

} // namespace kesto::test
