#pragma once

#include "core/shared_ptr.h"
#include "script/watched.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kesto {

class ActionList;
class DocumentLoader;
class Profile;
class Sprite;
class SpriteContainer;
struct EventDestroyingLayerArgListType;
struct EventUpdateProfilesArgListType;
struct XmlElement;

namespace screenItems {

// The layer item "profile_display" shows fields of one profile slot in
// string sprites. Its fields come from the units that own the data shown.
// After each showing it runs the list that tells whether the slot holds a
// profile, and whether that is the selected or the active one. It lives
// until its layer goes.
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

    // One field shown in one sprite, with the parameter its parse made.
    struct Binding {
        std::string field;
        // A script may remove the sprite while the display lives.
        Watched<Sprite> sprite;
        void* parameter = nullptr;
    };

    ProfileDisplay(SpriteContainer* layer, const XmlElement* element);
    ~ProfileDisplay();

    ProfileDisplay(const ProfileDisplay&) = delete;
    ProfileDisplay& operator=(const ProfileDisplay&) = delete;

    // The fields of the slot's profile, then its state list.
    void refresh();

    // The fields by name.
    static std::map<std::string, Field, std::less<>>& fieldRegistry();

    SpriteContainer* layer;
    // ProfileManager's active and selected ids (-1, -2), or a profile id.
    int slot = 0;
    std::vector<Binding> bindings;
    SharedPtr<ActionList> valid;
    SharedPtr<ActionList> invalid;
    SharedPtr<ActionList> active;
    SharedPtr<ActionList> selected;

private:
    void onProfilesUpdated(const EventUpdateProfilesArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);
    // The list the profile's state chooses; may be empty.
    const SharedPtr<ActionList>& stateList(const Profile* profile) const;

    int profilesConnection_ = 0;
    int layerConnection_ = 0;
};

bool createProfileDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                          void** userData);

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
