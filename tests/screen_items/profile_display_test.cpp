// The profile display's fields: the "name" field shows a profile's name in a
// string sprite, or the sprite's own entry text for an empty slot.

#include "screen_items/profile_display.h"
#include "state/profile.h"
#include "tests/support/string_sprite_scene.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

TEST(ProfileDisplay, TheNameFieldShowsTheNameOrTheEntryText)
{
    test::StringSpriteScene scene;
    screenItems::registerProfileFields();
    auto& fields = screenItems::ProfileDisplay::fieldRegistry();
    ASSERT_EQ(fields.count("name"), 1u);
    const screenItems::ProfileDisplay::Field& name = fields.at("name");
    EXPECT_EQ(name.spriteKind, StringSprite::registeredKindId());
    EXPECT_EQ(name.parse, nullptr);

    auto sprite = test::StringSpriteScene::makeSprite("<string key=\"name\"/>");
    sprite->suffixKey = "post";
    Profile ann(0, u"Ann <&>");
    name.show(&ann, sprite.get(), nullptr);
    std::u16string text;
    sprite->getText(text);
    EXPECT_EQ(text, u"Ann <&>") << "the entry text is hidden";
    EXPECT_TRUE(sprite->suffixKey.empty());

    name.show(nullptr, sprite.get(), nullptr);
    text.clear();
    sprite->getText(text);
    EXPECT_EQ(text, u"Name") << "an empty slot shows the sprite's own text";
    EXPECT_TRUE(sprite->suffix.empty());

    showProfileName(&ann, nullptr);
    EXPECT_EQ(screenItems::registerProfileField("level", 0, nullptr), 2);
}

} // namespace
} // namespace kesto
