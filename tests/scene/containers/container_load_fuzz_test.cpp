// A container's own files on damaged data: every truncation of a valid
// sprite file and sprite-point file and random mutations of them (of the
// text before scrambling and of the stored bytes). Each container must load
// within a bounded number of steps and draw, pick and go away without
// reading or writing outside a buffer (the sanitizer build runs this too).

#include "core/element_registries.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_container.h"
#include "tests/support/test_picture.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kesto {
namespace {

const std::string kSprites =
    "<layer version=\"1\" block_hit_test=\"1\" clock=\"c\">"
    "<region name=\"door\" left=\"-10\" right=\"31\" top=\"0\" bottom=\"11\" click_mode=\"none\"/>"
    "<test_picture name=\"twin\" x=\"20\" y=\"-20\" right=\"10\" bottom=\"10\" red=\"255\" alpha=\"128\"/>"
    "<test_picture name=\"twin\" x=\"6e1\" y=\"20\" left=\"-2147483648\" right=\"4294967295\" clock=\"d\"/>"
    "<region right=\"5\" bottom=\"2147483647\" filter_click_mask=\"grow\" hide=\"1\"/>"
    "</layer>";
const std::string kPoints =
    "<points><sprite name=\"door\"><point x=\"1\" y=\"2\"/><point x=\"-3\"/></sprite>"
    "<sprite name=\"twin\"><point x=\"99999999999\" y=\"9\"/></sprite><sprite/></points>";

class ContainerLoadFuzzTest : public ::testing::Test {
protected:
    ContainerLoadFuzzTest()
    {
        folder.enter();
        registerSpriteKinds();
        test::TestPicture::registerKind();
    }

    // Loads a container over the two stored files, then draws and picks it.
    void exercise(const std::string& storedSprites, const std::string& storedPoints)
    {
        folder.write("kesto_win/room/room.kel", storedSprites);
        folder.write("kesto_win/room/room.ked", storedPoints);
        test::TestContainer room(baseElementRegistry(), "room", false);
        int steps = 0;
        while (room.loadStep() && steps < 200)
            ++steps;
        ASSERT_LT(steps, 200) << "the load must end";
        room.setBackground(nullptr, 64, 48);
        room.draw(nullptr);
        const float point[2] = {20.0f, 5.0f};
        PickResult result;
        IntPoint grab;
        room.pick(point, "", result, grab, nullptr);
    }

    // Every truncation and some mutations of one file, the other kept whole.
    void fuzz(const std::string& text, bool spriteFile, std::uint32_t seed)
    {
        test::forEachDamagedDocument(text, seed, [&](const std::string& stored) {
            if (spriteFile)
                exercise(stored, test::scrambledDocument(kPoints));
            else
                exercise(test::scrambledDocument(kSprites), stored);
        });
    }

    test::TempFolder folder;
    test::RecordingRenderer device;
};

TEST_F(ContainerLoadFuzzTest, DamagedSpriteFiles)
{
    fuzz(kSprites, true, 20240601);
}

TEST_F(ContainerLoadFuzzTest, DamagedSpritePointFiles)
{
    fuzz(kPoints, false, 20240602);
}

} // namespace
} // namespace kesto
