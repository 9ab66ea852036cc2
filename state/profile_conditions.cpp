// The conditions on the profile list and its choice.

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/sprites/string_sprite.h"
#include "state/profile.h"
#include "state/profile_actions.h"
#include "state/profile_manager.h"

#include <cstdint>

namespace kesto::actions {
namespace {

// Slot numbers count from 1 for id 0, so the default profile (-1) is 0.
bool slotNumberIs(std::uint32_t slot, int id)
{
    // The sum is unsigned, so id -1 becomes 0xFFFFFFFF and wraps to 0, while id 2 gives 3. A
    // signed sum would compare differently only in type, but the wrap is what makes 0 match the
    // default profile.
    return slot == static_cast<std::uint32_t>(id) + 1u;
}

} // namespace

IfProfileSelected::IfProfileSelected(const XmlElement* element) : ConditionalAction(element)
{
    element->readUnsigned("slot", slot, 0);
}

bool IfProfileSelected::test(Context*)
{
    return slotNumberIs(slot, ProfileManager::selectedId);
}

IfProfileActive::IfProfileActive(const XmlElement* element) : ConditionalAction(element)
{
    element->readUnsigned("slot", slot, 0);
}

bool IfProfileActive::test(Context*)
{
    return slotNumberIs(slot, ProfileManager::activeId);
}

// An absent "slot" is parsed as the active marker, -1. That is negative, so test takes it for "no
// number given".
IfHasProfile::IfHasProfile(const XmlElement* element)
    : ConditionalAction(element), string(element->readText("string"), StringSprite::registeredKindId()),
      slot(ProfileManager::parseProfileId(element->findAttribute("slot"), true)),
      ignoreSelected(getBoolAttribute(element, "ignore_selected", false)),
      ignoreCase(getBoolAttribute(element, "ignore_case", false))
{
}

bool IfHasProfile::test(Context* context)
{
    // A given "string" decides alone; the slot is then not looked at.
    if (!string.isEmpty()) {
        const Profile* found = ProfileManager::findProfileByName(shownStringText(string, *context), ignoreCase);
        return found && !(ignoreSelected && found->id == ProfileManager::selectedId);
    }
    // "1" is id 0 and gets a look-up, while "active", "selected" and "0" all parse to negative
    // values and fall through to the general question.
    if (slot >= 0)
        return ProfileManager::findProfile(slot) != nullptr;
    return ProfileManager::hasSeveralProfiles();
}

} // namespace kesto::actions
