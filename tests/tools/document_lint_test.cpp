// The data tool's check of element names: each document kind looks its names
// up where the engine would, with the names a test registers in its process.

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "tools/kesto-pack/document_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto::pack {
namespace {

bool beginNothing(const XmlElement*, SpriteContainer*, DocumentLoader*, void**)
{
    return false;
}

// Accepted nowhere: lint asks only whether a registry has the name.
bool acceptNever(const XmlElement*, SpriteContainer*)
{
    return false;
}

class DocumentLintTest : public ::testing::Test {
protected:
    DocumentLintTest()
    {
        registerAction("play", [](const XmlElement*) -> Action* { return nullptr; });
        registerAction("if_ready", [](const XmlElement*) -> Action* { return nullptr; });
        registerAction("random_actions", [](const XmlElement*) -> Action* { return nullptr; });
        registerAction("if_exists", [](const XmlElement*) -> Action* { return nullptr; });
        registerAction("attach_modifier", [](const XmlElement*) -> Action* { return nullptr; });
        ElementRegistry::registerElement("start_actions", baseElementRegistry(), beginNothing, nullptr, false);
        ElementRegistry::registerElement("action_set", baseElementRegistry(), beginNothing, nullptr, true);
        ElementRegistry::registerElement("if", baseElementRegistry(), beginNothing, nullptr, false);
        ElementRegistry::registerElement("solve_state", layerElementRegistry(), beginNothing, acceptNever, nullptr,
                                         true);
        ElementRegistry::registerElement("colors", gameDataSectionRegistry(), beginNothing, nullptr, false);
        ElementRegistry::registerElement("anim", characterRegistry(), beginNothing, nullptr);
        registerSpriteKind("picture", [](SpriteContainer*, const std::string&, const XmlElement*,
                                         Clock*) -> Sprite* { return nullptr; });
    }
};

TEST(DocumentKinds, FollowTheFileNameAndFolder)
{
    struct Case {
        const char* path;
        DocumentKind kind;
    };
    for (Case c : {Case{"demo/kesto_win/title/title.kls", DocumentKind::Layer},
                   Case{"demo/kesto_win/gamedata.kls", DocumentKind::GameData},
                   Case{"kesto_win/characters/hero.kls", DocumentKind::Character},
                   Case{"kesto_win/title/title.kel", DocumentKind::Sprites},
                   Case{"kesto_win/cursors/arrow.kcu", DocumentKind::Cursor},
                   Case{"kesto_win/title/title.ked", DocumentKind::Plain},
                   Case{"kesto_win/strTable.kst", DocumentKind::Plain},
                   Case{"kesto_win/sysconfig.kgc", DocumentKind::Plain}})
        EXPECT_EQ(documentKindOf(c.path), c.kind) << c.path;
}

TEST_F(DocumentLintTest, EachKindLooksItsNamesUpWhereTheEngineWould)
{
    struct Case {
        const char* path;
        const char* text;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        // A layer: its own registry, then the base one; action lists hold
        // actions and labels; solve sections hold the document's elements.
        {"title.kls",
         "<layer>\n"
         "\t<start_actions><play/><label name=\"again\"/><jump/></start_actions>\n"
         "\t<colors/>\n"
         "\t<solve_state>\n\t\t<start_actions/><mystery/>\n\t</solve_state>\n"
         "</layer>",
         {"title.kls:2: unknown action \"jump\"",
          "title.kls:3: unknown element \"colors\" (layer element, base element)",
          "title.kls:5: unknown element \"mystery\" (layer element, base element)"}},
        // The game data: sections, resource items, base elements.
        {"gamedata.kls", "<data><colors/><anim/></data>",
         {"gamedata.kls:1: unknown element \"anim\" (game data section, resource item, base element)"}},
        {"characters/hero.kls", "<hero><anim/><colors/></hero>",
         {"characters/hero.kls:1: unknown element \"colors\" (character element, base element)"}},
        // Entries of an action set: their names are free; their branches, or
        // their plain children, are action lists.
        {"set.kls",
         "<l><action_set name=\"s\">"
         "<press><true><play/><nope/></true><false><nada/></false></press>"
         "<release><play/><zip/></release>"
         "</action_set></l>",
         {"set.kls:1: unknown action \"nope\"", "set.kls:1: unknown action \"nada\"",
          "set.kls:1: unknown action \"zip\""}},
        // Conditions take their plain children as a list; choices hold lists.
        {"nested.kls",
         "<l><start_actions>"
         "<if_ready><play/><deep/></if_ready>"
         "<if_later><true><deeper/></true></if_later>"
         "<random_actions><choice weight=\"1\"><play/><far/></choice></random_actions>"
         "</start_actions></l>",
         {"nested.kls:1: unknown action \"deep\"", "nested.kls:1: unknown action \"if_later\"",
          "nested.kls:1: unknown action \"deeper\"", "nested.kls:1: unknown action \"far\""}},
        // A modifier's thresholds are data of the action, whatever their names.
        {"modifier.kls",
         "<l><start_actions><attach_modifier modifier=\"trigger\"><splash threshold=\"5\"/><t/></attach_modifier>"
         "</start_actions></l>",
         {}},
        // "if" holds the document's own elements, in its branches or plainly.
        {"if.kls", "<l><if flag=\"f\"><true><start_actions/><bogus/></true><false><other/></false></if></l>",
         {"if.kls:1: unknown element \"bogus\" (layer element, base element)",
          "if.kls:1: unknown element \"other\" (layer element, base element)"}},
        // Every child of a sprite file is a sprite; a cursor has one.
        {"title.kel", "<s version=\"2\">\n<picture/>\n<statc/>\n</s>",
         {"title.kel:3: unknown sprite kind \"statc\""}},
        {"arrow.kcu", "<cursor><bad/><ignored/></cursor>", {"arrow.kcu:1: unknown sprite kind \"bad\""}},
        // Formats whose element names are the format's own are only parsed.
        {"spinner.kfp", "<pages frame_rate=\"8\"><page image=\"a\"/><anything/></pages>", {}},
        {"broken.kls", "<l><start_actions></l>", {"broken.kls: not a well-formed document"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lintDocument(c.path, c.text), c.problems) << c.path;
}

TEST_F(DocumentLintTest, LinesCountEvenWhereTheParserEndedANameOnALineBreak)
{
    // The parser writes the terminator of "l" over the line break after it.
    EXPECT_EQ(lintDocument("a.kls", "<l\n>\n<nothing/>\n</l>"),
              std::vector<std::string>{"a.kls:3: unknown element \"nothing\" (layer element, base element)"});
}

// A layer whose "start_actions" holds `depth` conditions, each inside the
// one before and each on a line of its own, the innermost holding `inner`;
// condition n starts on line n + 2.
std::string nestedConditions(int depth, const std::string& inner)
{
    std::string text = "<l>\n<start_actions>\n";
    for (int i = 0; i < depth; ++i)
        text += "<if_exists sprite=\"a\">\n";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "</if_exists>";
    return text + "</start_actions></l>";
}

// Sections of the document's own nested `depth` deep, the innermost holding
// `inner`; the engine walks them without a limit.
std::string nestedIfs(int depth, const std::string& inner)
{
    std::string text = "<l>";
    for (int i = 0; i < depth; ++i)
        text += "<if flag=\"f\"><true>";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "</true></if>";
    return text + "</l>";
}

TEST_F(DocumentLintTest, ActionsNestedBeyondTheEnginesLimitAreReportedOnce)
{
    // The list of condition n lies n + 1 lists deep; the last list the engine
    // builds is that of condition `deepest`.
    const int deepest = kMaxListNesting - 1;
    auto tooDeep = [](const std::string& path, int line, const std::string& action) {
        return path + ":" + std::to_string(line) + ": action \"" + action + "\" nested in more than " +
               std::to_string(kMaxListNesting) + " action lists";
    };
    struct Case {
        std::string path;
        std::string text;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"limit.kls", nestedConditions(deepest, "<play/><nope/>"),
         {"limit.kls:" + std::to_string(deepest + 3) + ": unknown action \"nope\""}},
        {"over.kls", nestedConditions(deepest + 1, "<nope/>"), {tooDeep("over.kls", deepest + 4, "nope")}},
        {"beyond.kls", nestedConditions(deepest + 2, "<nope/>"), {tooDeep("beyond.kls", deepest + 4, "if_exists")}},
        {"deep.kls", nestedConditions(20000, "<nope/>"), {tooDeep("deep.kls", deepest + 4, "if_exists")}},
        {"ifs.kls", nestedIfs(20000, "<start_actions><play/><nope/></start_actions><bogus/>"),
         {"ifs.kls:1: unknown action \"nope\"",
          "ifs.kls:1: unknown element \"bogus\" (layer element, base element)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lintDocument(c.path, c.text), c.problems) << c.path;
}

} // namespace
} // namespace kesto::pack
