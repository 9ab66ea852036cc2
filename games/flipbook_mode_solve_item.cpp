/*
 * The constructor reads the wanted mode and, for mode "page" alone, a page name and number;
 * evaluate and collectUnsolved then look the flipbook up on each call and judge it through
 * isSolvedBy, so the two agree on what is unsolved.
 */
#include "games/flipbook_mode_solve_item.h"

#include "actions/flipbook_actions.h"
#include "core/xml_element.h"
#include "scene/containers/layer.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/context.h"
#include "script/name_expression.h"

namespace kesto::solveItems {

FlipbookMode::FlipbookMode(const XmlElement* element, Layer* layer)
    : flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      mode(parsePlayMode(element->readText("mode")))
{
    if (mode != kPlayModePage)
        return;
    pageName = NameExpression(element->readText("name")).evaluate(Context{layer});
    std::uint32_t number = 0;
    // The optional is filled on a successful read alone, which keeps an explicit page 0 distinct
    // from no page given.
    if (element->readUnsigned("page", number, 0))
        page = number;
}

bool FlipbookMode::isSolvedBy(const FlipbookPlayer& player) const
{
    if (player.mode != mode)
        return false;
    if (mode != kPlayModePage)
        return true;
    // An empty name is passed on as no name, not as an empty one to compare with.
    std::optional<std::string_view> named;
    if (!pageName.empty())
        named = pageName;
    return player.isInModeAndPage(kPlayModePage, named, page);
}

bool FlipbookMode::evaluate(Layer* layer, int& total, int& solved)
{
    FlipbookSprite* shown = actions::findFlipbookSprite(flipbook, Context{layer});
    if (!shown)
        return true;
    ++total;
    if (!isSolvedBy(shown->player))
        return false;
    ++solved;
    return true;
}

void FlipbookMode::collectUnsolved(Layer* layer, std::vector<Sprite*>& out)
{
    FlipbookSprite* shown = actions::findFlipbookSprite(flipbook, Context{layer});
    if (shown && !isSolvedBy(shown->player))
        out.push_back(shown);
}

} // namespace kesto::solveItems
