#pragma once

#include "core/clock.h"
#include "core/shared_ptr.h"
#include "platform/compat/testing.h"
#include "scene/sprites/flipbook.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kesto::test {

// Tests of page turning: the engine's time is virtual and moves only when the
// test moves it.
class PageTimeTest : public ::testing::Test {
protected:
    PageTimeTest()
    {
        compat::useVirtualTime(1000);
        updateGlobalTime();
    }

    static void advance(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }

    Clock* clock = Clock::get("");
};

// A flipbook of `count` pages made in memory: its page document does not
// exist, so it is loaded at once, and its pages have no image.
inline SharedPtr<Flipbook> flipbookOfPages(std::uint32_t count, const std::string& object = "made")
{
    SharedPtr<Flipbook> flipbook(new Flipbook("test", object));
    flipbook->pages.resize(count);
    return flipbook;
}

// Writes the page document "kesto_win\<path>\<object>.kfp" into the folder
// as the engine stores it.
inline void writePageDocument(const TempFolder& folder, const std::string& path, const std::string& object,
                              const std::string& text)
{
    folder.write("kesto_win/" + path + "/" + object + ".kfp", scrambledDocument(text));
}

// Polls until the flipbook is loaded; false when it keeps loading.
inline bool loadFully(Flipbook& flipbook)
{
    for (int i = 0; i < 50; ++i)
        if (!flipbook.isLoading())
            return true;
    return false;
}

} // namespace kesto::test
