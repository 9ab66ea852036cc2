/*
 * Keeps string sprites in step with one profile slot. Fields are registered by name with functions
 * to show, parse and free; a display matches its child elements to those names once, when it is
 * built, and skips unknown ones, so fields must be registered first. Each profile update then
 * shows every binding again and runs the one action list that fits the slot's state.
 */
#include "screen_items/profile_display.h"

#include "core/event.h"
#include "core/registration_manifest.h"
#include "core/xml_element.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "script/action_runs.h"
#include "script/scene_events.h"
#include "state/profile.h"
#include "scene/script/number_text.h"
#include "scene/sprites/string_sprite.h"
#include "state/profile_manager.h"

namespace kesto::screenItems {
namespace {

void showName(const Profile* profile, Sprite* sprite, void*)
{
    // The cast holds because the field is registered with the string sprite kind and the
    // constructor binds only sprites of the registered kind.
    showProfileName(profile, static_cast<StringSprite*>(sprite));
}

SharedPtr<ActionList> stateListOf(const XmlElement* element, const char* attributeName, const Context& inLayer)
{
    return ActionListRef(element->readText(attributeName), true).resolveUnlessEmpty(inLayer);
}

} // namespace

ProfileDisplay::ProfileDisplay(SpriteContainer* owner, const XmlElement* element)
    : layer(owner), slot(ProfileManager::parseProfileId(element->findAttribute("slot"), true))
{
    Context inLayer{layer, nullptr, nullptr};
    const auto& fields = fieldRegistry();
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        auto field = fields.find(child->name);
        if (field == fields.end())
            continue;
        Sprite* sprite = ObjectRef(child->readText("sprite"), field->second.spriteKind).resolveTyped(inLayer);
        // The field's show operation takes the sprite for its kind.
        if (!sprite || sprite->kindId() != field->second.spriteKind)
            continue;
        // Parsing comes after the sprite check, so a skipped child leaves no parameter behind that
        // would need freeing.
        void* parameter = field->second.parse ? field->second.parse(child) : nullptr;
        bindings.push_back(Binding{field->first, sprite, parameter});
    }
    valid = stateListOf(element, "valid_actions", inLayer);
    invalid = stateListOf(element, "invalid_actions", inLayer);
    active = stateListOf(element, "active_actions", inLayer);
    selected = stateListOf(element, "selected_actions", inLayer);
    Event<EventUpdateProfilesArgListType>::connect(this, &ProfileDisplay::onProfilesUpdated, profilesConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &ProfileDisplay::onDestroyingLayer, layerConnection_);
    // The first showing needs the bindings and the state lists, so it comes after both.
    refresh();
}

ProfileDisplay::~ProfileDisplay()
{
    Event<EventUpdateProfilesArgListType>::disconnect(profilesConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    const auto& fields = fieldRegistry();
    for (const Binding& binding : bindings) {
        auto field = fields.find(binding.field);
        // A parameter belongs to its binding and is released by the field's own free function.
        // Fields without a parser have a null parameter and are passed over.
        if (field != fields.end() && field->second.free && binding.parameter)
            field->second.free(binding.parameter);
    }
}

void ProfileDisplay::refresh()
{
    // The slot is resolved on every refresh, so a display set to the active or selected id follows
    // a change of profile. An empty slot gives null, which is still handed to the show functions
    // so that they can replace old content.
    const Profile* profile = ProfileManager::findProfile(ProfileManager::resolveProfileId(slot));
    const auto& fields = fieldRegistry();
    for (const Binding& binding : bindings) {
        auto field = fields.find(binding.field);
        if (field != fields.end() && field->second.show && binding.sprite)
            field->second.show(profile, binding.sprite, binding.parameter);
    }
    if (const SharedPtr<ActionList>& list = stateList(profile))
        runActionList(Context{layer, nullptr, nullptr}, nullptr, nullptr, list, nullptr);
}

// Selected is tested before active, and a missing list falls through. A profile that is both, in a
// display with only active_actions, gets the active list; with neither list it gets the valid one.
const SharedPtr<ActionList>& ProfileDisplay::stateList(const Profile* profile) const
{
    if (!profile)
        return invalid;
    if (profile->id == ProfileManager::selectedId && selected)
        return selected;
    if (profile->id == ProfileManager::activeId && active)
        return active;
    return valid;
}

void ProfileDisplay::onProfilesUpdated(const EventUpdateProfilesArgListType&)
{
    refresh();
}

void ProfileDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer)
        delete this;
}

bool createProfileDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    // A filled slot means the display exists already, so a repeated call builds no second one.
    if (!*userData)
        *userData = new ProfileDisplay(document, element);
    return false;
}

std::map<std::string, ProfileDisplay::Field, std::less<>>& ProfileDisplay::fieldRegistry()
{
    static std::map<std::string, Field, std::less<>> fields;
    return fields;
}

int registerProfileField(const char* name, int spriteKind, ProfileDisplay::ShowField show,
                         ProfileDisplay::ParseField parse, ProfileDisplay::FreeField free)
{
    auto& fields = ProfileDisplay::fieldRegistry();
    // Registering a name again replaces its entry and leaves the count unchanged. Displays look
    // fields up by name at each refresh, so existing bindings use the new functions too.
    fields[name] = ProfileDisplay::Field{spriteKind, show, parse, free};
    recordRegistration("profile field", name);
    return static_cast<int>(fields.size());
}

void showFieldNumber(Sprite* sprite, std::uint32_t value)
{
    auto* text = static_cast<StringSprite*>(sprite);
    setNumberText(3, text, value, u",", 0);
    // Hides the sprite's own text so that the number stands alone; showFieldOwnText turns it back
    // on.
    text->showEntryText = false;
}

void showFieldOwnText(Sprite* sprite)
{
    auto* text = static_cast<StringSprite*>(sprite);
    // Both the suffix and its key are emptied, so a value shown earlier does not stay beside the
    // sprite's own text. The fields are written directly, hence the dirty mark at the end.
    text->suffix.clear();
    text->suffixKey.clear();
    text->showEntryText = true;
    text->dirty = true;
}

void registerProfileFields()
{
    // This field has no parser, so its show function is passed a null parameter, which it ignores.
    registerProfileField("name", StringSprite::registeredKindId(), showName);
}

} // namespace kesto::screenItems
