#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace kesto {

class Profile;
class Sprite;
struct XmlElement;

namespace screenItems {

// The layer item "profile_display" shows fields of one profile slot in
// string sprites. Its fields come from the units that own the data shown.
class ProfileDisplay {
public:
    // Shows the field of the profile (null for an empty slot) in the sprite.
    using ShowField = void (*)(const Profile* profile, Sprite* sprite, void* parameter);
    // Reads a binding's parameter from its element; null for none.
    using ParseField = void* (*)(const XmlElement* element);
    using FreeField = void (*)(void* parameter);

    struct Field {
        // The sprite kind a binding's sprite must have.
        int spriteKind = 0;
        ShowField show = nullptr;
        ParseField parse = nullptr;
        FreeField free = nullptr;
    };

    // The fields by name.
    static std::map<std::string, Field, std::less<>>& fieldRegistry();
};

// Enters the field under the name; answers the number of fields.
int registerProfileField(const char* name, int spriteKind, ProfileDisplay::ShowField show,
                         ProfileDisplay::ParseField parse = nullptr, ProfileDisplay::FreeField free = nullptr);

// A field's value in place of the sprite's own text, in groups of three digits.
void showFieldNumber(Sprite* sprite, std::uint32_t value);
// The sprite's own text alone, for a field with nothing to show.
void showFieldOwnText(Sprite* sprite);

// The fields the profile display knows: "name".
void registerProfileFields();

} // namespace screenItems
} // namespace kesto
