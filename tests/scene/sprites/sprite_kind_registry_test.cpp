// The sprite kind registry: ids in registration order, creation by element
// name, and the names it records.

#include "core/clock.h"
#include "core/registration_manifest.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::ParsedDocument;
using test::TestSprite;

// What the last creator call was given.
struct CreatorCall {
    SpriteContainer* container = nullptr;
    std::string folder;
    // Points into the parsed document, so it may be compared only while that document is alive.
    const XmlElement* element = nullptr;
    Clock* clock = nullptr;
};

// Overwritten by each creator call and not reset between tests, so a test should read it only
// after a creation that succeeded.
CreatorCall lastCall;

// Records its arguments before building the sprite. The signature has no room for the sprite's
// name, so createSprite has to set it on the sprite it gets back.
Sprite* createTestSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                         Clock* clock)
{
    lastCall = CreatorCall{container, folder, element, clock};
    return new TestSprite(container, element, clock);
}

// The sizes and the first id hold only if the registry and the log are empty when this test
// starts. Ids count up from 301, so the seventh kind gets 307, and "static", sixth in the list, is
// entry 5 of the log.
TEST(SpriteKindRegistry, KindsTakeIdsFrom301InRegistrationOrder)
{
    const std::vector<std::string> kinds = {"background", "button", "flipbook", "marker",
                                            "region",     "static", "string"};
    std::vector<int> ids;
    for (const std::string& kind : kinds)
        ids.push_back(registerSpriteKind(kind, createTestSprite));
    EXPECT_EQ(ids, (std::vector<int>{301, 302, 303, 304, 305, 306, 307}));
    EXPECT_EQ(spriteKindRegistry().size(), 7u);
    ASSERT_EQ(registrationLog().size(), 7u);
    EXPECT_EQ(registrationLog()[5], (RegisteredName{"sprite kind", "static"}));
}

TEST(SpriteKindRegistry, CreatesByTheElementsNameAndNamesTheSprite)
{
    registerSpriteKind("static", createTestSprite);
    ParsedDocument document("<layer><static hide=\"1\"/><sprite/></layer>");
    const XmlElement* known = document->firstChild;
    const XmlElement* unknown = known->nextSibling;
    // An invented address that serves only to be recognised again when the creator reports it.
    // Nothing on this path may dereference it.
    auto* container = reinterpret_cast<SpriteContainer*>(64);
    Clock* clock = Clock::get("room");

    Sprite* sprite = createSprite(container, "room", "door", clock, known);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "door");
    EXPECT_FALSE(sprite->visible) << "built from the element";
    EXPECT_EQ(lastCall.container, container);
    EXPECT_EQ(lastCall.folder, "room");
    EXPECT_EQ(lastCall.element, known);
    EXPECT_EQ(lastCall.clock, clock);
    // The caller owns the sprite that createSprite returns.
    delete sprite;

    EXPECT_EQ(createSprite(container, "room", "x", clock, unknown), nullptr) << "no kind is named \"sprite\"";
    EXPECT_EQ(createSprite(container, "room", "x", clock, nullptr), nullptr);
}

TEST(SpriteKindRegistry, ALaterRegistrationReplacesTheCreatorAndShowsInTheLog)
{
    int first = registerSpriteKind("static", createTestSprite);
    // This creator returns null where the first one would return a sprite, so the null result
    // below proves that the later one was called. It also shows that createSprite copes with a
    // creator that yields nothing to name.
    int second = registerSpriteKind("static", [](SpriteContainer*, const std::string&, const XmlElement*,
                                                 Clock*) -> Sprite* { return nullptr; });
    // Registering a name again still uses up a new id. Comparing with first keeps this check
    // independent of how many kinds were registered before.
    EXPECT_EQ(second, first + 1);
    ParsedDocument document("<static/>");
    EXPECT_EQ(createSprite(nullptr, "", "", nullptr, document.get()), nullptr);
    EXPECT_EQ(repeatedRegistrations(), (std::vector<RegisteredName>{{"sprite kind", "static"}}));
}

} // namespace
} // namespace kesto
