/*
 * Checks ordered lists of sprites, each entry paired with the container it belongs to, and the
 * ways such lists are filled, locked, found by name and built from XML. The fixture puts two
 * layers on the global layer stack, and most tests change a set and then compare its whole content
 * through entriesOf. A hold blocks ordinary changes to a set until it is released, while the
 * destruction of a container or of the set itself still gets through. References turn a text and a
 * context into a set and its container. The last test stands apart from the scene and follows a
 * pair of buffers that trade places once a frame.
 */
#include "core/event.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/input/action_set.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/double_buffered_set.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/sprite_set_hold.h"
#include "script/scene_events.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

using Entries = std::vector<std::pair<SpriteContainer*, Sprite*>>;

// Turns the entries into plain pairs so that one comparison covers order, repeats and the
// container of each member.
Entries entriesOf(const SpriteSet& set)
{
    Entries entries;
    for (const SpriteSet::Entry& entry : set.entries)
        entries.emplace_back(entry.container, entry.sprite);
    return entries;
}

// Layers hall and room (top); hall holds the sprite x, room the sprites a,
// b and c, and both have a set "crew" of their own.
class SpriteSetTest : public test::SceneTest {
protected:
    // Adds the layer at the end of the stack, which is its top. It runs from the member
    // initialisers below, so it is static and relies on nothing in the fixture object.
    static Layer* pushLayer(std::string name)
    {
        auto* layer = new Layer(std::move(name), false);
        LayerStack::state().stack.push_back(layer);
        return layer;
    }

    // Each call makes a separate action set, so comparing the pointers tells which one a sprite
    // was given. The source document emptySet_ is declared last and is therefore ready in the test
    // bodies, but not for the initialisers above it.
    SharedPtr<ActionSet> newActionSet()
    {
        Context none;
        return ActionSet::create(emptySet_.get(), &none);
    }

    // Members are initialised in the order of their declaration: hall has to come before room to
    // lie under it, and both before the sprites and sets that are added to them.
    Layer* hall = pushLayer("hall");
    Layer* room = pushLayer("room");
    Sprite* x = addSprite(hall, "x");
    Sprite* a = addSprite(room, "a");
    Sprite* b = addSprite(room, "b");
    Sprite* c = addSprite(room, "c");
    SpriteSet* hallCrew = hall->addSpriteSet("crew");
    SpriteSet* crew = room->addSpriteSet("crew");

private:
    test::ParsedDocument emptySet_{"<action_set/>"};
};

TEST_F(SpriteSetTest, MembershipKeepsOrderAndRepeats)
{
    crew->addSprite(a, room);
    crew->addSprite(x, hall);
    crew->addSprite(a, room);
    // A null sprite is ignored, so the set has three entries and index 3 is already past the end,
    // where entry returns null.
    crew->addSprite(nullptr, room);
    EXPECT_EQ(entriesOf(*crew), (Entries{{room, a}, {hall, x}, {room, a}}));
    SpriteContainer* container = nullptr;
    EXPECT_EQ(crew->entry(1, &container), x);
    EXPECT_EQ(container, hall);
    EXPECT_EQ(crew->entry(3), nullptr);

    // The argument is the very vector that grows, so the members must be read in a way that
    // survives its reallocation. The three entries become six: a, x, a, a, x, a. Removing a then
    // takes out four of them and leaves x twice.
    crew->addSprites(crew->entries);
    EXPECT_EQ(crew->entries.size(), 6u) << "a set can take its own members again";
    crew->removeSprite(a);
    EXPECT_EQ(entriesOf(*crew), (Entries{{hall, x}, {hall, x}})) << "every entry of the sprite goes";
    EXPECT_TRUE(crew->contains(x));
    EXPECT_FALSE(crew->contains(a));
    crew->clear();
    EXPECT_TRUE(crew->entries.empty());
}

TEST_F(SpriteSetTest, HeldSetChangesOnlyByDestroyedContainers)
{
    crew->addSprite(a, room);
    crew->addSprite(x, hall);
    {
        SpriteSetHold first(crew);
        SpriteSetHold second(crew);
        // These four calls are dropped without an error and are not made up for later: after the
        // holds end the set is as it was, less the members of destroyed containers.
        crew->addSprite(b, room);
        crew->addSprites({{room, c}});
        crew->removeSprite(a);
        crew->clear();
        EXPECT_EQ(entriesOf(*crew), (Entries{{room, a}, {hall, x}}));
        // Destroys the layer together with its sprite and its set, so hall, x and hallCrew must
        // not be used after this line. Keeping the entry in the held set would leave it with a
        // dangling pointer.
        LayerStack::remove(hall);
        EXPECT_EQ(entriesOf(*crew), (Entries{{room, a}})) << "the members of a destroyed container leave even so";
        first.release();
        // A second release of the same hold must do nothing. If it counted again, it would use up
        // the count of the other hold and the clear below would go through.
        first.release();
        crew->clear();
        EXPECT_FALSE(crew->entries.empty()) << "free only once every hold is released";
    }
    // The destructor of the second hold gave back the last count at the end of the block.
    EXPECT_EQ(crew->busyCount, 0);
    crew->clear();
    EXPECT_TRUE(crew->entries.empty());
}

TEST_F(SpriteSetTest, HoldLetsGoOfADestroyedSet)
{
    std::vector<SpriteSet*> destroyed;
    // The listener captures a local vector by reference, and the event outlives this test, so it
    // has to be disconnected before the vector goes.
    int listener = Event<EventDestroyingSpriteSetArgListType>::connect(
        [&destroyed](const EventDestroyingSpriteSetArgListType& args) { destroyed.push_back(args.set); });
    SpriteSetHold hold(crew);
    room->removeSpriteSet(crew);
    EXPECT_EQ(destroyed, std::vector<SpriteSet*>{crew});
    // The hold drops its pointer when the set is destroyed, so its own destructor doesn't try to
    // release a set that is gone.
    EXPECT_EQ(hold.set(), nullptr);
    SpriteSetHold nothing(nullptr);
    EXPECT_EQ(nothing.set(), nullptr);
    Event<EventDestroyingSpriteSetArgListType>::disconnect(listener);
}

TEST_F(SpriteSetTest, ReferencesFindSetsByTheirForm)
{
    room->findSprite("a")->bindSpriteSet(hallCrew, hall, "team");
    // Binds a layer, not a set, under a name of its own, so that "~screen" finds a binding of the
    // wrong kind and must give null.
    room->findSprite("a")->bindLayer(hall, "screen");
    Context context{room, a, nullptr};
    struct Case {
        const char* text;
        SpriteSet* set;
        SpriteContainer* container;
        bool empty;
    };
    // A name before the colon picks the layer, and a name before the tilde picks the sprite whose
    // bindings are searched; with nothing before the tilde it is the context's sprite. A missing
    // set still reports the container that was searched, as "missing" gives room, while an unknown
    // layer or a failed binding reports none. The reference counts as empty when the set's own
    // name is empty, even in "a~".
    const Case cases[] = {
        {"crew", crew, room, false},
        {"hall:crew", hallCrew, hall, false},
        {"(parent):crew", hallCrew, hall, false},
        {"missing", nullptr, room, false},
        {"nowhere:crew", nullptr, nullptr, false},
        {"(sprite)~team", hallCrew, hall, false},
        {"~team", hallCrew, hall, false},
        {"a~team", hallCrew, hall, false},
        {"b~team", nullptr, nullptr, false},
        {"~screen", nullptr, nullptr, false},
        {"hall:x~team", nullptr, nullptr, false},
        {"a~", nullptr, nullptr, true},
        {"", nullptr, room, true},
    };
    for (const Case& c : cases) {
        // Starts with both parts filled, so parse has to replace or clear each of them and nothing
        // of "old:value" may show through.
        SpriteSetRef reference("old:value");
        reference.parse(c.text);
        // Starts from a value that is not null, so a failed lookup passes only if resolve writes
        // the null itself.
        SpriteContainer* container = reinterpret_cast<SpriteContainer*>(1);
        EXPECT_EQ(reference.resolve(context, &container), c.set) << c.text;
        EXPECT_EQ(container, c.container) << c.text;
        EXPECT_EQ(reference.isEmpty(), c.empty) << c.text;
    }
    EXPECT_EQ(SpriteSetRef("crew").resolve(Context{hall, nullptr, nullptr}), hallCrew)
        << "a bare name looks only in the context's container";
    // Without a sprite in the context there are no bindings to search.
    EXPECT_EQ(SpriteSetRef("~team").resolve(Context{room, nullptr, nullptr}), nullptr);
}

TEST_F(SpriteSetTest, ElementGivesItsActionSetToMembersWithoutTheirOwn)
{
    hallCrew->addSprite(x, hall);
    room->actionSets["all"] = newActionSet();
    room->actionSets["own"] = newActionSet();
    test::ParsedDocument element("<sprite_set name=\"mixed\" action_set=\"all\">"
                                 "<sprite name=\"a\"/><sprite name=\"b\" action_set=\"own\"/>"
                                 "<sprite name=\"missing\"/><sprite/>"
                                 "<sprite_set name=\"hall:crew\"/><set name=\"nothing\"/>"
                                 "<sprite name=\"hall:x\"/></sprite_set>");
    // The members are a, b with its own action set, x from the nested set and x again by its own
    // name. The names that find nothing and the element without a name add no entry.
    SpriteSet mixed(element.get(), Context{room, nullptr, nullptr});
    // Added after mixed was built. Since mixed still holds x twice and not three times, the nested
    // set's members were copied and the link to it was not kept.
    hallCrew->addSprite(x, hall);

    EXPECT_EQ(mixed.name, "mixed");
    EXPECT_EQ(entriesOf(mixed), (Entries{{room, a}, {room, b}, {hall, x}, {hall, x}}))
        << "a nested set gives its members as they stand then";
    EXPECT_EQ(a->actionSet, room->actionSets["all"]);
    EXPECT_EQ(b->actionSet, room->actionSets["own"]);
    EXPECT_EQ(x->actionSet, room->actionSets["all"]) << "members of other layers too";
    EXPECT_TRUE(c->actionSet.isEmpty());

    test::ParsedDocument plain("<sprite_set><sprite name=\"c\" action_set=\"nothing\"/></sprite_set>");
    // Gives c an action set first, so that the empty result shows a replacement and not just a
    // sprite that was never touched.
    c->setActionSet(newActionSet());
    SpriteSet unnamed(plain.get(), Context{room, nullptr, nullptr});
    EXPECT_EQ(unnamed.name, "");
    EXPECT_TRUE(c->actionSet.isEmpty()) << "an own action set that names nothing is given as it is";
}

// insert writes to the current half and wasPresent reads the previous one. swap makes the current
// half the previous one and starts an empty current half, so an item must be inserted again in
// each frame to stay present.
TEST(DoubleBufferedSet, TellsWhatWasPresentInTheFrameBefore)
{
    int first = 0;
    int second = 0;
    DoubleBufferedSet set;
    set.insert(&first);
    EXPECT_FALSE(set.wasPresent(&first));
    set.swap();
    set.insert(&second);
    EXPECT_TRUE(set.wasPresent(&first));
    EXPECT_FALSE(set.wasPresent(&second));
    set.swap();
    EXPECT_FALSE(set.wasPresent(&first));
    EXPECT_TRUE(set.wasPresent(&second));
    set.swap();
    EXPECT_FALSE(set.wasPresent(&second));

    // Out of order and repeated: each item once, every one still found.
    int items[4] = {};
    // The pointers arrive out of address order, and items 1 and 3 come twice, so six inserts leave
    // four items.
    for (int index : {3, 1, 2, 1, 0, 3})
        set.insert(&items[index]);
    set.swap();
    EXPECT_EQ(set.previous.size(), 4u);
    for (const int& item : items)
        EXPECT_TRUE(set.wasPresent(&item));

    // Grown in one frame, both halves hold that many from the next frame on.
    std::vector<int> many(1000);
    for (const int& item : many)
        set.insert(&item);
    set.swap();
    // After the swap the current half is the one that did not receive the 1000 items, so its
    // capacity must come from swap itself. The next frame can then insert as many without growing.
    EXPECT_GE(set.current.capacity(), many.size());
}

} // namespace
} // namespace kesto
