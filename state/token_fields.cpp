#include "core/xml_element.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/profile_display.h"
#include "state/profile.h"
#include "state/tokens_section.h"

#include <string>

namespace kesto {
namespace {

using profileSections::Tokens;

// A count other than 0 shows in place of the sprite's own text; 0, or an
// empty slot, shows the sprite's own text alone.
void showTokenCount(Sprite* sprite, std::uint32_t value)
{
    if (value != 0)
        screenItems::showFieldNumber(sprite, value);
    else
        screenItems::showFieldOwnText(sprite);
}

void showAvailableTokens(const Profile* profile, Sprite* sprite, void*)
{
    const Tokens* tokens = sectionOf<Tokens>(profile);
    showTokenCount(sprite, tokens ? tokens->available() : 0);
}

// The parameter is the field's "type", when it has one.
void showLifetimeTokens(const Profile* profile, Sprite* sprite, void* parameter)
{
    Tokens* tokens = sectionOf<Tokens>(profile);
    std::uint32_t value = 0;
    if (tokens)
        value = parameter ? tokens->countOf(*static_cast<std::string*>(parameter)).total : tokens->sumTotals();
    showTokenCount(sprite, value);
}

void* parseTokenType(const XmlElement* element)
{
    const char* type = element->findAttribute("type");
    return type ? new std::string(type) : nullptr;
}

void freeTokenType(void* parameter)
{
    delete static_cast<std::string*>(parameter);
}

} // namespace

void registerTokenFields()
{
    int stringKind = StringSprite::registeredKindId();
    screenItems::registerProfileField("tokens", stringKind, showAvailableTokens);
    screenItems::registerProfileField("lifetime_tokens", stringKind, showLifetimeTokens, parseTokenType,
                                      freeTokenType);
}

} // namespace kesto
