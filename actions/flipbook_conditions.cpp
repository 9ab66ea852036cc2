/*
 * Tests a flipbook sprite's play state or the flipbook it shows, and reports the result to
 * SceneCondition as a TestOutcome. Both conditions resolve the sprite on each evaluation and
 * return Unresolved when there is none, which keeps a missing sprite apart from a failed test.
 */
#include "actions/flipbook_actions.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_sprite.h"

#include <optional>
#include <string>

namespace kesto::actions {

IfFlipbookMode::IfFlipbookMode(const XmlElement* element)
    : SceneCondition(element), flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      modes(parsePlayModes(element->readText("mode"))), name(element->readText("name"))
{
    // Page 0 can be asked for, so the number alone cannot mean "not given"; the result of
    // readUnsigned decides that instead.
    anyPage = !element->readUnsigned("page", page, 0);
}

TestOutcome IfFlipbookMode::evaluate(Context* context)
{
    FlipbookSprite* shown = findFlipbookSprite(flipbook, *context);
    if (!shown)
        return TestOutcome::Unresolved;
    // Stays unset when no name was written, so the player is asked about the page name only when
    // the script gave one.
    std::optional<std::string> pageName;
    if (!name.isEmpty())
        pageName = name.evaluate(*context);
    return outcomeOf(shown->player.isInModeAndPage(modes, pageName, anyPage ? std::nullopt : std::optional(page)));
}

// The attribute's presence is tested, not its text: a written but empty path stays empty and can
// match a sprite without a flipbook, while an absent one becomes "objects" and cannot.
IfFlipbook::IfFlipbook(const XmlElement* element)
    : SceneCondition(element), flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      path(element->findAttribute("path") ? element->readText("path") : std::string("objects")),
      object(element->readText("object"))
{
}

TestOutcome IfFlipbook::evaluate(Context* context)
{
    FlipbookSprite* shown = findFlipbookSprite(flipbook, *context);
    if (!shown)
        return TestOutcome::Unresolved;
    const Flipbook* book = shown->flipbook.get();
    std::string shownPath = book ? book->path : std::string();
    std::string shownObject = book ? book->object : std::string();
    return outcomeOf(shownPath == path.evaluate(*context) && shownObject == object.evaluate(*context));
}

} // namespace kesto::actions
