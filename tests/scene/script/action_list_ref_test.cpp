/*
 * Checks how the text of a reference to an action list or action set is split into parts and then
 * resolved against a stack of layers and a cached container. The fixture gives every list an
 * action that marks a tag, so running a resolved list shows which container it came from, while
 * sets are compared by the address of their entry. Both reference types have a static
 * default-global switch, which is read when a text is parsed and not when it is resolved. Tests
 * must therefore set the switch before they construct a reference.
 */
#include "app/startup.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/input/action_set.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/action_set_ref.h"
#include "script/action_runs.h"
#include "tests/support/action_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// The stack holds hall, room and hud (top); the cache holds "gamedata". Each
// layer has a list "a" of its own; "b" is only in hall, "c" only in room,
// "over" only in hud and "g" only in the game data. Room's sprite "lamp"
// has the list "click" bound on it and hall bound as "screen"; the context
// is room and lamp.
class ReferenceTest : public test::ActionScene {
protected:
    ReferenceTest()
    {
        // The shared name "a" carries the layer's own name as its tag, so the mark tells which of
        // the three lists won.
        for (Layer* layer : {hall, room, hud})
            layer->actionLists["a"] = markingList(layer->name);
        hall->actionLists["b"] = markingList("b");
        room->actionLists["c"] = markingList("c");
        hud->actionLists["over"] = markingList("over");
        gameData->actionLists["g"] = markingList("g");
        lamp->bindActionList(markingList("click"), "click");
        // "screen" is bound on the same sprite as "click" but is a layer, so "~screen" names
        // something that exists and still yields no list.
        lamp->bindLayer(hall, "screen");
        lamp->pushAttached(test::foreignRecord("filter"));
    }
    // The switches are static and outlive the fixture. Without this reset, a test that turns them
    // on would change how references in later tests are parsed.
    ~ReferenceTest() override
    {
        ActionListRef::defaultGlobal() = false;
        ActionSetRef::defaultGlobal() = false;
    }

    // The tag is pasted into the attribute unescaped, so it must not contain quotes or markup
    // characters.
    SharedPtr<ActionList> markingList(const std::string& tag)
    {
        return listOf("<list><test_mark tag=\"" + tag + "\"/></list>");
    }
    // The tag of the list a reference resolves to; "-" when it resolves to none.
    static std::string tagOf(const SharedPtr<ActionList>& list)
    {
        if (!list)
            return "-";
        // The list runs in an empty context, so the mark depends on the list alone. Taking the
        // marks also clears them for the next call, and at(0) throws if the list marked nothing.
        runActionList(Context{}, nullptr, nullptr, list, nullptr);
        return takeMarks().at(0);
    }

    // Members are initialised in the order they are declared, so this order makes hud the top of
    // the stack. The lamp needs room, and the context needs both. The constructor body, which
    // fills the lists, runs after all of them.
    Layer* hall = pushLayer("hall");
    Layer* room = pushLayer("room");
    Layer* hud = pushLayer("hud");
    SpriteContainer* gameData = cache("gamedata");
    test::TestSprite* lamp = addSprite(room, "lamp");
    Context context{room, lamp, nullptr};
};

TEST_F(ReferenceTest, ListReferencesResolveByTheirForm)
{
    struct Case {
        const char* text;
        const char* inContext;   // in {room, lamp}
        const char* inLayer;     // resolveInLayer(room, "lamp")
        const char* noContainer; // in {no container, lamp}
    };
    // A bare name is looked up in the starting container, then in the layers below it, then in the
    // game data. From room, "b" is found in hall and "g" in the game data, but "over" is missed
    // because hud lies above. A leading colon starts at the top instead. A named layer is searched
    // alone, so "hall:c" and "nowhere:g" find nothing. "lamp~click" needs a container in which to
    // find lamp, "room:lamp~click" names one, and "~click" takes the context's sprite.
    const Case cases[] = {
        {"a", "room", "room", "-"},
        {"b", "b", "b", "-"},
        {"g", "g", "g", "g"},
        {"over", "-", "-", "-"},
        {":a", "hud", "hud", "hud"},
        {":g", "g", "g", "g"},
        {"hall:a", "hall", "hall", "hall"},
        {"hall:c", "-", "-", "-"},
        {"nowhere:g", "-", "-", "-"},
        {"(top):a", "hud", "hud", "hud"},
        {":over", "over", "over", "over"},
        {"~click", "click", "click", "click"},
        {"lamp~click", "click", "click", "-"},
        {"room:lamp~click", "click", "click", "click"},
        {"~screen", "-", "-", "-"},
        {"~filter", "-", "-", "-"},
        {"~missing", "-", "-", "-"},
        {"", "-", "-", "-"},
    };
    for (const Case& c : cases) {
        ActionListRef reference(c.text, false);
        EXPECT_EQ(tagOf(reference.resolve(context)), c.inContext) << c.text;
        // Here the sprite is given by name and looked up in room, where the other two calls get it
        // as a pointer in the context.
        EXPECT_EQ(tagOf(reference.resolveInLayer(room, "lamp")), c.inLayer) << c.text;
        EXPECT_EQ(tagOf(reference.resolve(Context{nullptr, lamp, nullptr})), c.noContainer) << c.text;
    }
    EXPECT_EQ(tagOf(ActionListRef("~click", false).resolve(Context{room, nullptr, nullptr})), "-")
        << "without a context sprite a bound list is not found";
    // Compares addresses, because a copy of the entry would leave the same mark and pass the
    // checks above.
    EXPECT_EQ(&ActionListRef("hall:a", false).resolve(context), &hall->actionLists["a"])
        << "the reference refers to the container's own entry";
}

TEST_F(ReferenceTest, DefaultGlobalSwitchSearchesBareNamesFromTheTopWhenTheOwnerAllowsIt)
{
    // Must be constructed before the switch is turned on, since it shows that the flag is fixed at
    // parsing.
    ActionListRef before("a", true);
    ActionListRef::defaultGlobal() = true;
    ActionListRef allowed("a", true);
    // The second argument is the owner's permission. A bare name becomes global only when both the
    // permission and the switch are true.
    ActionListRef notAllowed("a", false);

    EXPECT_EQ(tagOf(allowed.resolve(context)), "hud") << "a higher layer's list wins over the container's own";
    // A global reference starts from the top of the stack, so it resolves even in a context
    // without a container.
    EXPECT_EQ(tagOf(allowed.resolve(Context{})), "hud");
    EXPECT_EQ(tagOf(notAllowed.resolve(context)), "room");
    EXPECT_EQ(tagOf(before.resolve(context)), "room") << "a reference keeps the flag it was parsed with";

    test::TestContainer* menu = topmost("menu");
    menu->actionLists["a"] = markingList("menu");
    EXPECT_EQ(tagOf(allowed.resolve(context)), "menu") << "the topmost layer comes first";
    EXPECT_EQ(tagOf(ActionListRef(":a", false).resolve(context)), "menu");
}

TEST(ActionListRef, ParsingSplitsTheForms)
{
    struct Case {
        const char* text;
        bool global;
        const char* layer;
        const char* object;
        const char* name;
        bool empty;
    };
    // The first colon ends the layer, so "hall:x:list" keeps "x:list" as its name. When there is a
    // "~", all that precedes it describes the object, which may have a layer prefix of its own,
    // and a bare "~" stands for the context's sprite as "(sprite)". A missing name makes a
    // reference empty, except that "hall:" still counts as filled because of its layer.
    const Case cases[] = {
        {"list", false, "", "", "list", false},
        {":list", true, "", "", "list", false},
        {"hall:list", false, "hall", "", "list", false},
        {"hall:x:list", false, "hall", "", "x:list", false},
        {"lamp~list", false, "", "lamp", "list", false},
        {"~list", false, "", "(sprite)", "list", false},
        {"hall:lamp~list", false, "", "hall:lamp", "list", false},
        {"lamp~", false, "", "lamp", "", true},
        {":", true, "", "", "", true},
        {"hall:", false, "hall", "", "", false},
        {"", false, "", "", "", true},
    };
    for (const Case& c : cases) {
        // The same object is parsed three times. The first text leaves a layer behind and the
        // second an object, so a part that parse() failed to clear would show up in the case's
        // result.
        ActionListRef reference("old:value", false);
        reference.parse("lamp~old", false);
        // Permission is given here, so the expected flags hold only while the default-global
        // switch is off. Then a leading colon alone makes a reference global.
        reference.parse(c.text, true);
        EXPECT_EQ(reference.global, c.global) << c.text;
        EXPECT_EQ(reference.layer.name.text(), c.layer) << c.text;
        // Joins the object's layer and name again, so that one column can hold both, as in
        // "hall:lamp".
        std::string object = reference.object.layer.text() + (reference.object.layer.isEmpty() ? "" : ":") +
                             reference.object.name.text();
        EXPECT_EQ(object, c.object) << c.text;
        EXPECT_EQ(reference.name.text(), c.name) << c.text;
        EXPECT_EQ(reference.isEmpty(), c.empty) << c.text;
    }
}

TEST_F(ReferenceTest, ReferencedListStartsInItsOwnContext)
{
    hall->actionLists["where"] = listOf("<list><test_mark tag=\"(layer)\"/><test_wait runs=\"1\"/></list>");
    Context elsewhere{hud, nullptr, nullptr};

    // The first context is used to resolve the reference and the second to run the list. An empty
    // or unresolved reference returns false and runs nothing.
    EXPECT_FALSE(runReferencedActionList(ActionListRef("", false), context, elsewhere));
    EXPECT_FALSE(runReferencedActionList(ActionListRef("missing", false), context, elsewhere));
    EXPECT_TRUE(marks().empty());
    EXPECT_TRUE(runReferencedActionList(ActionListRef("where", false), context, elsewhere))
        << "true also for a list that goes on";
    // "where" is found in hall, starting from room, yet "(layer)" marks hud, the container of the
    // second context.
    EXPECT_EQ(takeMarks(), (Marks{"hud"}));
    EXPECT_EQ(newRuns().size(), 1u);
}

TEST(ReferenceConfig, ActionsSectionSetsBothSwitches)
{
    struct Case {
        const char* document;
        bool before;
        bool after;
    };
    // The attribute is read as a leading number: "12abc" counts as 12 and turns the switch on,
    // "yes" counts as 0 and turns it off. A section without the attribute also turns it off, while
    // a document without the section keeps the former value, as the "before" column shows.
    const Case cases[] = {
        {"<config><actions allow_default_global=\"1\"/></config>", false, true},
        {"<config><actions allow_default_global=\"12abc\"/></config>", false, true},
        {"<config><actions allow_default_global=\"yes\"/></config>", true, false},
        {"<config><actions allow_default_global=\"0\"/></config>", true, false},
        {"<config><actions/></config>", true, false},
        {"<config><window/></config>", true, true},
        {"<config/>", false, false},
    };
    for (const Case& c : cases) {
        ActionListRef::defaultGlobal() = c.before;
        ActionSetRef::defaultGlobal() = c.before;
        test::ParsedDocument root(c.document);
        ActionListRef::readConfig(root.get());
        ActionSetRef::readConfig(root.get());
        EXPECT_EQ(ActionListRef::defaultGlobal(), c.after) << c.document;
        EXPECT_EQ(ActionSetRef::defaultGlobal(), c.after) << c.document;
    }
    // The last case leaves the switch false, and a null root must keep it so.
    ActionListRef::readConfig(nullptr);
    EXPECT_FALSE(ActionListRef::defaultGlobal()) << "an unread configuration changes nothing";
}

TEST(ReferenceConfig, SystemConfigurationReachesBothReaders)
{
    connectStartupHooks();
    test::ParsedDocument root("<sysconfig><actions allow_default_global=\"1\"/></sysconfig>");
    // The hooks must be connected first, as they carry the event to both readers. The cast is
    // needed because the event's argument is not const, while the parsed document hands out a
    // const root.
    fireEvent<EventLoadSysConfigArgListType>(const_cast<XmlElement*>(root.get()));
    EXPECT_TRUE(ActionListRef::defaultGlobal());
    EXPECT_TRUE(ActionSetRef::defaultGlobal());
    EXPECT_TRUE(ActionListRef(":x", false).global);
    EXPECT_TRUE(ActionListRef("x", true).global);
    EXPECT_TRUE(ActionSetRef("x", true).global);
    disconnectStartupHooks();
}

// Room and hall have a set "buttons" of their own, hud one of its own and
// "menu" is only in hall; lamp has a set of its own.
class SetReferenceTest : public ReferenceTest {
protected:
    SetReferenceTest()
    {
        for (Layer* layer : {hall, room, hud})
            layer->actionSets["buttons"] = newSet();
        // Each call to newSet() builds a separate object, so no two containers share a set.
        hall->actionSets["menu"] = newSet();
        gameData->actionSets["shared"] = newSet();
        lamp->setActionSet(newSet());
    }

    SharedPtr<ActionSet> newSet()
    {
        Context none;
        return ActionSet::create(element_.get(), &none);
    }

    // Initialised after the base class but before the constructor body, which already needs it in
    // newSet().
    test::ParsedDocument element_{"<action_set/>"};
};

TEST_F(SetReferenceTest, SetReferencesResolveByTheirForm)
{
    // An unresolved reference returns this one shared empty pointer, so its address identifies
    // "nothing found".
    const SharedPtr<ActionSet>* none = &SharedPtr<ActionSet>::none();
    struct Case {
        const char* text;
        const SharedPtr<ActionSet>* inContext;
        const SharedPtr<ActionSet>* inLayer;
    };
    // "*" selects the set of a sprite itself, and "*hall:lamp" fails because lamp is in room.
    // "lamp~screen:buttons" goes through the layer bound on lamp and reaches hall, but only when
    // resolved in a context. "hall:shared" does not fall back to the game data.
    const Case cases[] = {
        {"buttons", &room->actionSets["buttons"], &room->actionSets["buttons"]},
        {"menu", &hall->actionSets["menu"], &hall->actionSets["menu"]},
        {"shared", &gameData->actionSets["shared"], &gameData->actionSets["shared"]},
        {":buttons", &hud->actionSets["buttons"], &hud->actionSets["buttons"]},
        {"hall:buttons", &hall->actionSets["buttons"], &hall->actionSets["buttons"]},
        {"hall:shared", none, none},
        {"lamp~screen:buttons", &hall->actionSets["buttons"], none},
        {"*lamp", &lamp->actionSet, &lamp->actionSet},
        {"*", none, none},
        {"*hall:lamp", none, none},
        {"nowhere:buttons", none, none},
    };
    for (const Case& c : cases) {
        ActionSetRef reference(c.text, false);
        EXPECT_EQ(&reference.resolve(context), c.inContext) << c.text;
        EXPECT_EQ(&reference.resolveInLayer(room, "lamp"), c.inLayer) << c.text;
    }
    // Without a container a bare name is looked up in the game data only, so "buttons" is not
    // found there but "shared" is.
    EXPECT_EQ(&ActionSetRef("buttons", false).resolve(Context{}), none);
    EXPECT_EQ(&ActionSetRef("shared", false).resolve(Context{}), &gameData->actionSets["shared"]);
    lamp->setActionSet({});
    EXPECT_TRUE(ActionSetRef("*lamp", false).resolve(context).isEmpty()) << "a sprite without a set of its own";

    // The base fixture's destructor turns this off again.
    ActionSetRef::defaultGlobal() = true;
    EXPECT_EQ(&ActionSetRef("buttons", true).resolve(context), &hud->actionSets["buttons"]);
    EXPECT_EQ(&ActionSetRef("buttons", false).resolve(context), &room->actionSets["buttons"]);
}

TEST(ActionSetRef, ParsingSplitsTheForms)
{
    struct Case {
        const char* text;
        bool global;
        const char* object;
        const char* layer;
        const char* name;
        bool empty;
    };
    // With "*" the rest of the text names an object, so layer and name stay blank and the object
    // alone decides whether the reference is empty. In "lamp~screen:set" the layer's name is the
    // binding "screen", and the object stays blank.
    const Case cases[] = {
        {"set", false, "", "", "set", false},
        {":set", true, "", "", "set", false},
        {"hall:set", false, "", "hall", "set", false},
        {"lamp~screen:set", false, "", "screen", "set", false},
        {"*lamp", false, "lamp", "", "", false},
        {"*:set", false, "set", "", "", false},
        {"*", false, "", "", "", true},
        {"", false, "", "", "", true},
    };
    for (const Case& c : cases) {
        // The earlier texts fill the object, then the layer and name, so each case also checks
        // that parse() clears them.
        ActionSetRef reference("*old", false);
        reference.parse("layer:old", false);
        reference.parse(c.text, false);
        EXPECT_EQ(reference.global, c.global) << c.text;
        EXPECT_EQ(reference.object.name.text(), c.object) << c.text;
        EXPECT_EQ(reference.layer.name.text(), c.layer) << c.text;
        EXPECT_EQ(reference.name.text(), c.name) << c.text;
        EXPECT_EQ(reference.isEmpty(), c.empty) << c.text;
    }
}

} // namespace
} // namespace kesto
