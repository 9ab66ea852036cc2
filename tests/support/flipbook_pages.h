#pragma once

#include "core/clock.h"
#include "core/shared_ptr.h"
#include "platform/compat/testing.h"
#include "scene/flipbook.h"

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

} // namespace kesto::test
