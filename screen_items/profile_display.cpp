#include "screen_items/profile_display.h"

#include "core/registration_manifest.h"
#include "scene/script/number_text.h"
#include "scene/sprites/string_sprite.h"
#include "state/profile_manager.h"

namespace kesto::screenItems {
namespace {

void showName(const Profile* profile, Sprite* sprite, void*)
{
    showProfileName(profile, static_cast<StringSprite*>(sprite));
}

} // namespace

std::map<std::string, ProfileDisplay::Field, std::less<>>& ProfileDisplay::fieldRegistry()
{
    static std::map<std::string, Field, std::less<>> fields;
    return fields;
}

int registerProfileField(const char* name, int spriteKind, ProfileDisplay::ShowField show,
                         ProfileDisplay::ParseField parse, ProfileDisplay::FreeField free)
{
    auto& fields = ProfileDisplay::fieldRegistry();
    fields[name] = ProfileDisplay::Field{spriteKind, show, parse, free};
    recordRegistration("profile field", name);
    return static_cast<int>(fields.size());
}

void showFieldNumber(Sprite* sprite, std::uint32_t value)
{
    auto* text = static_cast<StringSprite*>(sprite);
    setNumberText(3, text, value, u",", 0);
    text->showEntryText = false;
}

void showFieldOwnText(Sprite* sprite)
{
    auto* text = static_cast<StringSprite*>(sprite);
    text->suffix.clear();
    text->suffixKey.clear();
    text->showEntryText = true;
    text->dirty = true;
}

void registerProfileFields()
{
    registerProfileField("name", StringSprite::registeredKindId(), showName);
}

} // namespace kesto::screenItems
