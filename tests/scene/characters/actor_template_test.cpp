// Actor templates: the "actor_template" resource of a container's document,
// templates shared by file, the lookup by name, a missing file that must not
// hold the walk, and template files on damaged data.

#include "core/app_events.h"
#include "core/element_registries.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/characters/actor_template.h"
#include "scene/containers/scene_elements.h"
#include "scene/sprites/flipbook_cache.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_container.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// The walk animation gives no path and the jump gives its own, collision is left out, and the
// unknown element must be passed over.
const std::string kActor = "<actor><physics gravity=\"1\"/><movement speed=\"2.5\"/>"
                           "<anim name=\"walk\" object=\"steps\"/><anim name=\"jump\" path=\"moves\" object=\"leap\"/>"
                           "<unknown/></actor>";

// Gives each test a folder with one good template file, walker, and the hooks that the templates
// need. Templates outlive the container that declared them, so the fixture has to end them itself.
class ActorTemplateTest : public ::testing::Test {
protected:
    ActorTemplateTest()
    {
        folder.enter();
        registerSceneElements();
        connectActorTemplateHooks();
        folder.write("kesto_win/actors/walker.kls", test::scrambledDocument(kActor));
    }
    // The templates hold their flipbooks until the shutdown.
    ~ActorTemplateTest() override
    {
        // The event must go out before the hooks are disconnected, or the template hooks would not
        // hear it.
        fireEvent<EventShutdownArgListType>();
        disconnectStartupHooks();
    }

    // Loads a container whose document holds the elements; the number of
    // steps it took, or -1 when it still loads after many.
    int load(const std::string& elements)
    {
        folder.write("kesto_win/room/room.kls", test::scrambledDocument("<layer>" + elements + "</layer>"));
        // The container is gone when this returns, so what a test finds afterwards is held by the
        // templates' own registry.
        test::TestContainer room(baseElementRegistry(), "room", true);
        // The limit turns a walk that never ends into -1, which the callers' check for 0 or more
        // reports.
        for (int steps = 0; steps < 500; ++steps)
            if (!room.loadStep())
                return steps;
        return -1;
    }

    // The lookup fills a handle; for an unknown name it holds the shared empty template, not null.
    static SharedPtr<ActorTemplate> find(const char* name)
    {
        SharedPtr<ActorTemplate> handle;
        findActorTemplate(name, handle);
        return handle;
    }

    test::TempFolder folder;
};

TEST_F(ActorTemplateTest, TheResourceReadsTheTemplateFileBeforeTheWalkGoesOn)
{
    ASSERT_GE(load("<actor_template name=\"hero\" file=\"walker\"/>"), 0);
    SharedPtr<ActorTemplate> hero = find("hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->name, "hero");
    EXPECT_EQ(hero->file, "walker");
    EXPECT_TRUE(hero->gravity);
    EXPECT_FALSE(hero->collision);
    EXPECT_FLOAT_EQ(hero->speed, 2.5f);
    ASSERT_EQ(hero->anims.size(), 2u);
    // An animation's folder is the template's name unless it gives its own.
    EXPECT_EQ(hero->anims["walk"]->key(), "hero\\steps");
    EXPECT_EQ(hero->anims["jump"]->key(), "moves\\leap");
    // The flipbook comes from the cache under its folder and name, so asking for it again gives
    // the same object.
    EXPECT_EQ(hero->anims["walk"].get(), getFlipbook("hero", "steps").get());
}

// The second name for a file adds no template: it leads to the one read for the first name, which
// keeps "hero" as its own name. Unknown names share one template with no animations and speed 0,
// so callers need no null check.
TEST_F(ActorTemplateTest, NamesOfOneFileShareOneTemplateAndUnknownNamesTheEmptyOne)
{
    ASSERT_GE(load("<actor_template name=\"hero\" file=\"walker\"/><actor_template name=\"twin\" file=\"walker\"/>"),
              0);
    EXPECT_EQ(find("hero").get(), find("twin").get());
    EXPECT_EQ(find("twin")->name, "hero");

    SharedPtr<ActorTemplate> nobody = find("nobody");
    ASSERT_TRUE(nobody);
    EXPECT_EQ(nobody.get(), find("nothing").get());
    EXPECT_TRUE(nobody->anims.empty());
    EXPECT_FLOAT_EQ(nobody->speed, 0.0f);
}

// The missing file comes first, so the template after it is read only if the walk gets past the
// failure. The ghost still exists under its name, empty, and its loadStep() returns false, which
// marks it as finished.
TEST_F(ActorTemplateTest, AMissingTemplateFileDoesNotHoldTheWalk)
{
    ASSERT_GE(load("<actor_template name=\"ghost\" file=\"absent\"/><actor_template name=\"hero\" file=\"walker\"/>"),
              0);
    SharedPtr<ActorTemplate> ghost = find("ghost");
    EXPECT_EQ(ghost->file, "absent");
    EXPECT_TRUE(ghost->anims.empty());
    EXPECT_FALSE(ghost->loadStep());
    EXPECT_FLOAT_EQ(find("hero")->speed, 2.5f);
}

TEST_F(ActorTemplateTest, DamagedTemplateFiles)
{
    int cases = 0;
    test::forEachDamagedDocument(kActor, 145, [&](const std::string& stored) {
        // Each damaged document gets its own file and template name. Templates are shared by file,
        // so a repeated name would lead to the earlier template and the new bytes would not be
        // read.
        folder.write("kesto_win/actors/walker" + std::to_string(cases) + ".kls", stored);
        std::string declaration =
            "<actor_template name=\"a" + std::to_string(cases) + "\" file=\"walker" + std::to_string(cases) + "\"/>";
        // Only the end of the walk is checked, since a damaged file may still give some usable
        // content.
        ASSERT_GE(load(declaration), 0) << cases;
        ++cases;
    });
    // Guards against a generator that yields few or no documents, with which the test would pass
    // without testing much.
    EXPECT_GT(cases, 300);
}

} // namespace
} // namespace kesto
