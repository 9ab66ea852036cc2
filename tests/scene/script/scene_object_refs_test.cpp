/*
 * Turns a name expression into one of the scene's pointers or characters. The pointer tests match
 * patterns against the kinds of the listed pointers, with the context's own pointer used for an
 * empty text alone. The character tests build a stack and a character map by hand and check when a
 * root such as "(top)" is taken as a container and when it is evaluated to a name for the map.
 */
#include "scene/characters/character.h"
#include "scene/input/pointer.h"
#include "scene/script/scene_object_refs.h"
#include "script/context.h"
#include "script/name_expression.h"
#include "tests/support/test_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

class PointerRefTest : public ::testing::Test {
protected:
    PointerRefTest()
    {
        pointerLimit() = 3;
        // The mouse is created first and so comes first in the list, which decides what "*"
        // returns.
        mouse = createPointer("mouse");
        touch = createPointer("touch");
    }

    Pointer* resolve(const char* text, Pointer* own = nullptr) const
    {
        // The context has neither container nor sprite, so any pointer found comes from the list
        // or is the one passed in.
        return resolvePointer(NameExpression(text), Context{nullptr, nullptr, own});
    }

    Pointer* mouse = nullptr;
    Pointer* touch = nullptr;
};

TEST_F(PointerRefTest, PatternsChooseAPointerByKind)
{
    // This pointer is not in the list; only the context knows it.
    Pointer own;
    EXPECT_EQ(resolve("", &own), &own) << "an empty text gives the context's pointer";
    EXPECT_EQ(resolve(""), nullptr);
    EXPECT_EQ(resolve("touch"), touch);
    EXPECT_EQ(resolve("t*"), touch);
    EXPECT_EQ(resolve("*"), mouse) << "the first pointer of the list";
    // The pieces are tried in turn, each over the whole list. Touch wins over the mouse that
    // stands before it in the list because its piece comes first.
    EXPECT_EQ(resolve("pen|touch|mouse"), touch) << "the first piece that finds one";
    EXPECT_EQ(resolve("|mouse"), mouse) << "an empty piece finds nothing";
    EXPECT_EQ(resolve("!mouse"), touch);
    EXPECT_EQ(resolve("pen|stylus"), nullptr);
    // An empty piece is not the same as an empty text: it does not fall back to the context's
    // pointer, even when there is one.
    EXPECT_EQ(resolve("pen|", &own), nullptr);
}

TEST_F(PointerRefTest, AnEndedPointerIsPassedOverThoughItComesFirst)
{
    mouse->cancel();
    ASSERT_TRUE(mouse->kind.empty()) << "an ended pointer keeps its slot without a kind";
    EXPECT_EQ(resolve("*"), touch);
    // The ended mouse has an empty kind, which is not "touch", yet it is not matched by the
    // negated pattern either.
    EXPECT_EQ(resolve("!touch"), nullptr);
    touch->cancel();
    EXPECT_EQ(resolve("*"), nullptr);
    Pointer* again = createPointer("touch");
    EXPECT_EQ(resolve("*"), again) << "the slot reused by a new contact";
}

// A character stands on the stack between two layers; another is off it.
class CharacterRefTest : public test::SceneTest {
protected:
    CharacterRefTest()
    {
        // The stack becomes field, hero, hud from bottom to top. The characters are entered in the
        // map by hand, since lookups by name go through it.
        bottomLayer = push("field");
        hero = new Character("hero", nullptr, nullptr);
        LayerStack::state().stack.push_back(hero);
        characterMap()["hero"] = hero;
        topLayer = push("hud");
        heroSprite = addSprite(topLayer, "hero");
        ghost = new Character("ghost", nullptr, nullptr);
        characterMap()["ghost"] = ghost;
        // The ghost is kept in the cache list and not on the stack, so it can be found by name but
        // never through "(top)" or "(bottom)".
        LayerStack::state().cacheList.push_back(ghost);
    }

    Character* resolve(const char* text, const Context& context) const
    {
        return resolveCharacter(NameExpression(text), context);
    }

    SpriteContainer* bottomLayer = nullptr;
    SpriteContainer* topLayer = nullptr;
    Character* hero = nullptr;
    Character* ghost = nullptr;
    Sprite* heroSprite = nullptr;
};

TEST_F(CharacterRefTest, RootsAndNamesGiveCharacters)
{
    Context inHero{hero, nullptr, nullptr};
    Context inHud{topLayer, heroSprite, nullptr};
    EXPECT_EQ(resolve("", inHero), hero) << "the character named like the context's container";
    EXPECT_EQ(resolve("(layer)", inHero), hero);
    EXPECT_EQ(resolve("", inHud), nullptr);
    EXPECT_EQ(resolve("", Context{}), nullptr);
    EXPECT_EQ(resolve("(sprite)", inHud), hero) << "the character named like the context's sprite";
    EXPECT_EQ(resolve("(sprite)", inHero), nullptr);
    EXPECT_EQ(resolve("ghost", inHud), ghost);
    // The text after the root is appended, giving "heros", which names no character.
    EXPECT_EQ(resolve("(sprite)s", inHud), nullptr);
    // The container below hud is the hero, so the root becomes the text "hero" and the map
    // supplies the character.
    EXPECT_EQ(resolve("(parent)", inHud), hero) << "other roots are evaluated to a name";

    EXPECT_EQ(resolve("(top)", inHud), nullptr) << "the top container is no character";
    EXPECT_EQ(resolve("(bottom)", inHud), nullptr);
    // Moves the hero to the top: the stack grows to field, hero, hud, hero, and erasing index 1
    // leaves field, hud, hero.
    LayerStack::state().stack.push_back(LayerStack::state().stack[1]);
    LayerStack::state().stack.erase(LayerStack::state().stack.begin() + 1);
    EXPECT_EQ(resolve("(top)", inHud), hero);
    LayerStack::setLevelLayer(hero);
    EXPECT_EQ(resolve("(level)", inHud), hero);
    LayerStack::setLevelLayer(bottomLayer);
    EXPECT_EQ(resolve("(level)", inHud), nullptr);
}

TEST_F(CharacterRefTest, ADestroyedCharacterLeavesTheMap)
{
    // The ghost was the last entry added to the cache list. It is taken out before being
    // destroyed, so the list keeps no pointer to it.
    LayerStack::state().cacheList.pop_back();
    LayerStack::destroy(ghost);
    EXPECT_EQ(findCharacter("ghost"), nullptr);
    EXPECT_EQ(findCharacter("hero"), hero);
    EXPECT_TRUE(isCharacter(hero));
    EXPECT_FALSE(isCharacter(topLayer));
    // A null container is accepted and is simply no character.
    EXPECT_FALSE(isCharacter(nullptr));
}

} // namespace
} // namespace kesto
