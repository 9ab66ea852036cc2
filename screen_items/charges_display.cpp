/*
 * Shows one charge type of the active profile as digits and as a gauge page. Construction finds
 * the two sprites by kind, connects the events and draws once; later charge events run the same
 * refresh, which looks the count up again in the profile each time. Either sprite may be null, and
 * the other still works. The display ends itself with its layer.
 */
#include "screen_items/charges_display.h"

#include "core/easing.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/string_sprite.h"
#include "script/scene_events.h"
#include "state/charges_section.h"
#include "state/profile.h"

#include <algorithm>

namespace kesto::screenItems {

std::uint32_t gaugePage(std::uint32_t current, std::uint32_t maximum, std::uint32_t pageCount)
{
    // An empty gauge has no share to show; it rests on its first page.
    if (maximum == 0 || pageCount == 0)
        return 0;
    // The cast comes before the division, as whole numbers would turn 5 of 10 into 0. A charge
    // above its maximum counts as full.
    double share = std::min(static_cast<double>(current) / maximum, 1.0);
    // With 10 pages, 5 of 10 gives 4.9995 and so page 4, and a full gauge gives 9.999 and so page
    // 9, the last. Without the 0.001 a full gauge would ask for page 10, one past the end.
    return static_cast<std::uint32_t>((pageCount - 0.001) * share);
}

ChargesDisplay::ChargesDisplay(SpriteContainer* owner, const XmlElement* element)
    : layer(owner), type(element->readText("type"))
{
    Context inLayer{layer, nullptr, nullptr};
    digital = dynamic_cast<StringSprite*>(
        ObjectRef(element->readText("digital"), StringSprite::registeredKindId()).resolveTyped(inLayer));
    analog = dynamic_cast<FlipbookSprite*>(
        ObjectRef(element->readText("analog"), FlipbookSprite::registeredKindId()).resolveTyped(inLayer));
    Event<EventUpdateChargesArgListType>::connect(this, &ChargesDisplay::onChargesUpdated, chargesConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &ChargesDisplay::onDestroyingLayer, layerConnection_);
    refresh();
}

ChargesDisplay::~ChargesDisplay()
{
    Event<EventUpdateChargesArgListType>::disconnect(chargesConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
}

void ChargesDisplay::refresh()
{
    // Without a charges section, or without an entry for the type, the default count is shown.
    ChargeCount charge;
    if (const auto* charges = activeSection<profileSections::Charges>()) {
        auto found = charges->types.find(type);
        if (found != charges->types.end())
            charge = found->second;
    }
    if (digital) {
        std::u16string digits;
        appendGroupedNumber(digits, charge.current, u",", 3);
        setPrefixText(static_cast<StringSprite*>(digital.get()), digits);
    }
    if (analog) {
        // The player is driven directly: going through the sprite would
        // restart a moving mode at every refresh.
        FlipbookPlayer& player = static_cast<FlipbookSprite*>(analog.get())->player;
        player.playToPage(gaugePage(charge.current, charge.maximum, player.frameCount), easeInOut, false,
                          kPlayModePingpong);
    }
}

void ChargesDisplay::onChargesUpdated(const EventUpdateChargesArgListType&)
{
    refresh();
}

void ChargesDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // The deletion must stay the last step, since it ends the object this method runs on.
    if (args.container == layer)
        delete this;
}

bool createChargesDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    if (!*userData)
        *userData = new ChargesDisplay(document, element);
    return false;
}

} // namespace kesto::screenItems
