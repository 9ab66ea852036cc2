/*
 * Answers the two conditions on string sprites: whether a given letter is shown, and whether there
 * is any text at all. Both look their sprite up at each evaluation and answer Unresolved when
 * there is none, which is distinct from a false test.
 */
#include "actions/string_actions.h"
#include "core/xml_element.h"
#include "platform/text/string_table.h"
#include "scene/sprites/string_sprite.h"

#include <algorithm>
#include <climits>
#include <string>

namespace kesto::actions {

IfStringLetter::IfStringLetter(const XmlElement* element)
    : SceneCondition(element), string(element->readText("string"), StringSprite::registeredKindId()),
      key(element->readText("key"))
{
    element->readUnsigned("index", index, 1);
    // Raises 0 to 1 and keeps the value within int, so that the 0-based position in evaluate lies
    // between 0 and INT_MAX - 1.
    index = std::clamp<std::uint32_t>(index, 1, INT_MAX);
}

TestOutcome IfStringLetter::evaluate(Context* context)
{
    StringSprite* sprite = findStringSprite(string, *context);
    if (!sprite)
        return TestOutcome::Unresolved;
    int at = static_cast<int>(index) - 1;
    if (key.isEmpty())
        return outcomeOf(sprite->letterMatches(at));
    const std::u16string& text = StringTable::instance().entry(key.evaluate(*context)).text;
    // Guards the access below: index 3 on a two-letter entry is Unresolved, while index 2 reads
    // text[1].
    if (text.size() < index)
        return TestOutcome::Unresolved;
    return outcomeOf(text[static_cast<std::size_t>(at)] == sprite->currentLetter());
}

IfHasText::IfHasText(const XmlElement* element)
    : SceneCondition(element), string(element->readText("string"), StringSprite::registeredKindId())
{
}

TestOutcome IfHasText::evaluate(Context* context)
{
    StringSprite* sprite = findStringSprite(string, *context);
    if (!sprite)
        return TestOutcome::Unresolved;
    std::u16string text;
    sprite->getText(text);
    return outcomeOf(!text.empty());
}

} // namespace kesto::actions
