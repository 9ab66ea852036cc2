/*
 * Checks how action lists, sets and sequences are found by name across the layers. A search from a
 * container tries its own map, then the layers below it on the stack, then the cache list from its
 * last entry. Without a container, the list search starts at the topmost layer and goes down the
 * whole stack before the cache. A text reference is parsed into a layer, a name and a global flag,
 * which choose the search. Lookups return references into the containers' maps, so the tests
 * compare addresses to tell which entry was found.
 */
#include "scene/input/action_set.h"
#include "scene/script/action_sequence.h"
#include "scene/script/layer_name_ref.h"
#include "scene/script/named_lookup.h"
#include "script/context.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace kesto {
namespace {

// A miss gives the shared empty pointer as a const reference.
static_assert(std::is_same_v<decltype(findActionList("", nullptr)), const SharedPtr<ActionList>&>);
// Assigning through a result has to be impossible: after a miss it would fill the shared empty
// pointer and every later miss would seem to find something.
static_assert(!std::is_assignable_v<decltype(findActionList("", nullptr)), SharedPtr<ActionList>>);
static_assert(!std::is_assignable_v<decltype(findActionSet("", nullptr)), SharedPtr<ActionSet>>);
static_assert(!std::is_assignable_v<decltype(findActionSequence("", nullptr)), SharedPtr<ActionSequence>>);

// A sequence without steps.
SharedPtr<ActionSequence> emptySequence()
{
    test::ParsedDocument element("<action_sequence/>");
    return ActionSequence::create(element.get(), nullptr);
}

// The stack holds base, middle, room and above (top); the cache holds
// resources and gamedata (last).
class NamedLookupTest : public test::SceneTest {
protected:
    NamedLookupTest()
    {
        base = push("base");
        middle = push("middle");
        room = push("room");
        above = push("above");
        resources = cache("resources");
        gameData = cache("gamedata");
    }

    // The result refers to the entry inside the container's map, so its address can be compared
    // with that of a lookup.
    const SharedPtr<ActionList>& addList(SpriteContainer* container, const std::string& name)
    {
        return container->actionLists[name] = test::countingList(&runs_);
    }

    SpriteContainer* base = nullptr;
    SpriteContainer* middle = nullptr;
    SpriteContainer* room = nullptr;
    SpriteContainer* above = nullptr;
    SpriteContainer* resources = nullptr;
    SpriteContainer* gameData = nullptr;

private:
    int runs_ = 0;
};

TEST_F(NamedLookupTest, FromAContainerTheNearerBelowWinsAndNothingAboveIsSeen)
{
    addList(base, "intro");
    // From room the walk down the stack meets middle before base, so this entry hides the one in
    // base.
    const SharedPtr<ActionList>& nearer = addList(middle, "intro");
    const SharedPtr<ActionList>& cached = addList(gameData, "credits");
    addList(above, "hint");

    EXPECT_EQ(&findActionList("intro", room), &nearer);
    EXPECT_EQ(&findActionList("credits", room), &cached) << "a name only in the cache list is found";
    EXPECT_EQ(&findActionList("hint", room), &SharedPtr<ActionList>::none()) << "a layer above is not searched";
    EXPECT_TRUE(findActionList("hint", room).isEmpty());

    const SharedPtr<ActionList>& own = addList(room, "intro");
    EXPECT_EQ(&findActionList("intro", room), &own) << "the container's own map comes first";
}

TEST_F(NamedLookupTest, AnEntryHoldingNothingCountsAsAbsent)
{
    const SharedPtr<ActionList>& found = addList(base, "intro");
    // Indexing the map creates an entry with an empty pointer. The entries in room and middle must
    // not end the search, which goes on to base.
    middle->actionLists["intro"];
    room->actionLists["intro"];
    EXPECT_EQ(&findActionList("intro", room), &found);
    // The lookup in a single container gives the shared empty pointer too, not the address of
    // room's own empty entry.
    EXPECT_EQ(&findActionListInContainer(room, "intro"), &SharedPtr<ActionList>::none());
}

TEST_F(NamedLookupTest, WithoutAContainerTheTopmostLayerAndTheWholeStackAreSearched)
{
    addList(base, "menu");
    const SharedPtr<ActionList>& higher = addList(above, "menu");
    EXPECT_EQ(&findActionList("menu", nullptr), &higher) << "the stack from the top";

    SpriteContainer* loading = topmost("loading");
    const SharedPtr<ActionList>& topmostList = addList(loading, "menu");
    EXPECT_EQ(&findActionList("menu", nullptr), &topmostList);
    // Neither room nor middle has a "menu", so both searches end at the entry in base and pass
    // over those in above and loading.
    EXPECT_EQ(&findActionList("menu", room), &findActionList("menu", base)) << "with a container, no topmost";
}

TEST_F(NamedLookupTest, AContainerOffTheStackSearchesItselfThenTheCache)
{
    // The topmost layer is kept apart from the stack, so it has no layers below it and the "menu"
    // in base is not reached.
    SpriteContainer* loading = topmost("loading");
    addList(base, "menu");
    const SharedPtr<ActionList>& cached = addList(resources, "menu");
    EXPECT_EQ(&findActionList("menu", loading), &cached);
    const SharedPtr<ActionList>& own = addList(loading, "menu");
    EXPECT_EQ(&findActionList("menu", loading), &own);
}

TEST_F(NamedLookupTest, TheCacheIsSearchedFromItsLastEntry)
{
    addList(resources, "theme");
    const SharedPtr<ActionList>& last = addList(gameData, "theme");
    EXPECT_EQ(&findActionListInCache("theme"), &last);
    EXPECT_EQ(&findActionList("theme", nullptr), &last);
    EXPECT_EQ(&findActionListInCache("missing"), &SharedPtr<ActionList>::none());
}

TEST_F(NamedLookupTest, SetsAndSequencesAreLookedUpTheSameWay)
{
    SharedPtr<ActionSet>& set = middle->actionSets["buttons"] = SharedPtr<ActionSet>(new ActionSet);
    // Lies above room, so the search from room must not see it.
    above->actionSets["buttons"] = SharedPtr<ActionSet>(new ActionSet);
    EXPECT_EQ(&findActionSet("buttons", room), &set);
    EXPECT_EQ(&findActionSetInContainer(middle, "buttons"), &set);
    EXPECT_TRUE(findActionSetInCache("buttons").isEmpty());

    SharedPtr<ActionSequence>& tour = gameData->actionSequences["tour"] = emptySequence();
    EXPECT_EQ(&findActionSequence("tour", room), &tour);
    EXPECT_EQ(&findActionSequenceInCache("tour"), &tour);
    EXPECT_TRUE(findActionSequenceInContainer(room, "tour").isEmpty());
}

TEST(LayerNameRef, ParsingSetsTheLayerTheNameAndTheGlobalFlag)
{
    struct Case {
        const char* text;
        const char* layer;
        const char* name;
        bool global;
    };
    // The first colon ends the layer part, so "(top):a:b" keeps "a:b" as its name. A leading colon
    // leaves the layer empty as well, and only the flag tells ":tour" from "tour".
    const Case cases[] = {
        {"tour", "", "tour", false},
        {":tour", "", "tour", true},
        {"hall:tour", "hall", "tour", false},
        {"(top):a:b", "(top)", "a:b", false},
        {"lamp~screen:tour", "screen", "tour", false},
    };
    for (const Case& c : cases) {
        LayerNameRef ref;
        // Fills the reference first, to show that the next parse overwrites everything left from
        // an earlier text.
        ref.parse("old:value");
        ref.parse(c.text);
        EXPECT_EQ(ref.layer.name.text(), c.layer) << c.text;
        EXPECT_EQ(ref.name.text(), c.name) << c.text;
        EXPECT_EQ(ref.global, c.global) << c.text;
    }
    LayerNameRef bound;
    bound.parse("lamp~screen:tour");
    EXPECT_EQ(bound.layer.object.name.text(), "lamp");
}

TEST_F(NamedLookupTest, SequenceReferencesResolveByTheirForm)
{
    // Room and middle have no "tour", so each form of reference below ends at a different entry.
    SharedPtr<ActionSequence>& inBase = base->actionSequences["tour"] = emptySequence();
    SharedPtr<ActionSequence>& inAbove = above->actionSequences["tour"] = emptySequence();
    SharedPtr<ActionSequence>& cached = gameData->actionSequences["tour"] = emptySequence();
    Context context{room, nullptr, nullptr};

    // The return type is spelled out because a deduced one would drop the reference and give a
    // copy, whose address says nothing about the entry. The local ref may go away, as the result
    // refers to a container's map or to the shared empty pointer.
    auto resolve = [](const char* text, const Context& in) -> const SharedPtr<ActionSequence>& {
        LayerNameRef ref;
        ref.parse(text);
        return ref.resolveSequence(in);
    };
    EXPECT_EQ(&resolve("tour", context), &inBase);
    EXPECT_EQ(&resolve(":tour", context), &inAbove) << "a global name is searched from the top";
    EXPECT_EQ(&resolve("(top):tour", context), &inAbove);
    EXPECT_EQ(&resolve("gamedata:tour", context), &cached);
    // Base, below middle, does have a "tour", but naming a layer switches off the walk down the
    // stack.
    EXPECT_EQ(&resolve("middle:tour", context), &SharedPtr<ActionSequence>::none())
        << "a named layer's own map only";
    EXPECT_EQ(&resolve("nowhere:tour", context), &SharedPtr<ActionSequence>::none());
    // The entry in above is not found here, unlike with ":tour": a plain name does not search the
    // stack unless the context has a container to start from.
    EXPECT_EQ(&resolve("tour", Context{}), &cached) << "without a container, the cache list";
    EXPECT_EQ(&resolve("(layer)_x", context), &SharedPtr<ActionSequence>::none());
}

} // namespace
} // namespace kesto
