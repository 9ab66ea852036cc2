/*
 * Builds the profile actions from their XML elements and carries them out through ProfileManager.
 * A constructor parses its attributes once; run then turns the stored slot into a real id with
 * resolveProfileId and passes it on. Each run here finishes in one step with kActionDone, whatever
 * the manager answers, so a refused request never holds up the list. Deleting, renaming, resetting
 * and renumbering are guarded inside the manager, while selecting, activating and creating are
 * not, so those actions test isBusy themselves. registerProfileActions ties the element names to
 * the classes.
 */
#include "state/profile_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "platform/text/string_table.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_registry.h"
#include "state/profile.h"
#include "state/profile_manager.h"

#include <utility>

namespace kesto {
namespace {

// The flag decides what a missing or empty "slot" stands for: the active profile when true, the
// selected one when false. A number loses one on the way, so "3" is kept as id 2.
int readSlot(const XmlElement* element, bool emptyMeansActive)
{
    return ProfileManager::parseProfileId(element->findAttribute("slot"), emptyMeansActive);
}

// Markers are resolved first because findProfile compares plain ids. Null is a normal result: the
// selected id is stored without a check that a profile has it.
Profile* profileAt(int slot)
{
    return ProfileManager::findProfile(ProfileManager::resolveProfileId(slot));
}

// Null both when the reference finds nothing and when it finds a sprite of another kind, so
// callers have to test the result.
StringSprite* resolveStringSprite(const ObjectRef& string, const Context& context)
{
    return dynamic_cast<StringSprite*>(string.resolveTyped(context));
}

bool isBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

// A text of blanks alone is a name the player meant, and stays whole.
void trimTrailingBlanks(std::u16string& text)
{
    // With "Ann" and two spaces the size is 5; end walks back to 3 and the resize leaves "Ann".
    // For two spaces alone end reaches 0 and the text is left as it was.
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    if (end > 0)
        text.resize(end);
}

} // namespace

std::u16string shownStringText(const ObjectRef& string, const Context& context)
{
    std::u16string text;
    if (StringSprite* sprite = resolveStringSprite(string, context))
        sprite->getText(text);
    return text;
}

} // namespace kesto

namespace kesto::actions {

SetProfileName::SetProfileName(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()), slot(readSlot(element, false)),
      append(getBoolAttribute(element, "append", false))
{
}

int SetProfileName::run(Context* context, void**)
{
    StringSprite* sprite = resolveStringSprite(string, *context);
    if (!sprite)
        return kActionDone;
    const Profile* profile = profileAt(slot);
    // The name is copied into the sprite, so a later rename shows only after this action has run
    // again.
    sprite->suffix = profile ? profile->name : std::u16string();
    sprite->suffixKey.clear();
    // The entry text is hidden only when there is a name to put in its place; without this test a
    // missing profile would leave the sprite with nothing to show.
    sprite->showEntryText = append || sprite->suffix.empty();
    sprite->dirty = true;
    return kActionDone;
}

SelectProfile::SelectProfile(const XmlElement* element) : slot(readSlot(element, true)) {}

int SelectProfile::run(Context*, void**)
{
    // setSelectedProfile has no guard of its own, and a load in progress sets the selection when
    // it ends, so the request is dropped while the file is in use.
    if (!ProfileManager::isBusy())
        ProfileManager::setSelectedProfile(ProfileManager::resolveProfileId(slot));
    return kActionDone;
}

ResetProfile::ResetProfile(const XmlElement* element) : slot(readSlot(element, false)) {}

int ResetProfile::run(Context*, void**)
{
    ProfileManager::resetProfile(ProfileManager::resolveProfileId(slot));
    return kActionDone;
}

PlayerNameSource::PlayerNameSource(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()), key(element->readText("key"))
{
}

std::u16string PlayerNameSource::read(const Context& context) const
{
    std::u16string text;
    std::string keyName = key.evaluate(context);
    // A key that evaluates to a name settles the source. If the table lacks that string the result
    // is empty; the sprite is not asked instead.
    if (!keyName.empty()) {
        StringTable& table = StringTable::instance();
        if (table.hasString(keyName))
            text = table.entry(keyName).text;
    } else {
        text = shownStringText(string, context);
    }
    trimTrailingBlanks(text);
    return text;
}

RenameProfile::RenameProfile(const XmlElement* element) : name(element), slot(readSlot(element, false)) {}

int RenameProfile::run(Context* context, void**)
{
    ProfileManager::renameProfile(ProfileManager::resolveProfileId(slot), name.read(*context));
    return kActionDone;
}

NewProfile::NewProfile(const XmlElement* element)
    : name(element), slot(readSlot(element, false)), thenSelect(getBoolAttribute(element, "then_select", true)),
      firstAvailable(getBoolAttribute(element, "first_available", false))
{
}

int NewProfile::run(Context* context, void**)
{
    // With "first_available" the slot is ignored. For ids -1, 0 and 1 the new profile gets id 2.
    int id = firstAvailable ? ProfileManager::firstFreeId() : ProfileManager::resolveProfileId(slot);
    std::u16string playerName = name.read(*context);
    // createProfile is the unguarded form, also used while a load fills the list, so the test has
    // to stand before it.
    if (ProfileManager::isBusy())
        return kActionDone;
    ProfileManager::createProfile(id, std::move(playerName));
    // createProfile does not activate the new sections; setActiveProfile does, after deactivating
    // those of the profile active until then.
    if (thenSelect)
        ProfileManager::setActiveProfile(id);
    return kActionDone;
}

DeleteProfile::DeleteProfile(const XmlElement* element)
    : slot(readSlot(element, false)), compress(getBoolAttribute(element, "compress", false))
{
}

int DeleteProfile::run(Context*, void**)
{
    ProfileManager::deleteProfile(ProfileManager::resolveProfileId(slot), compress);
    return kActionDone;
}

int CompressProfileSlots::run(Context*, void**)
{
    ProfileManager::renumberProfiles();
    return kActionDone;
}

ActivateProfile::ActivateProfile(const XmlElement* element) : slot(readSlot(element, false)) {}

int ActivateProfile::run(Context*, void**)
{
    // Tested here because setActiveProfile would go ahead even during a load or save.
    if (!ProfileManager::isBusy())
        ProfileManager::setActiveProfile(ProfileManager::resolveProfileId(slot));
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerProfileActions()
{
    using namespace actions;
    registerAction("set_profile_name", createFromElement<SetProfileName>);
    registerAction("select_profile", createFromElement<SelectProfile>);
    registerAction("save_profile", createFromElement<SaveProfile>);
    registerAction("reset_profile", createFromElement<ResetProfile>);
    registerAction("rename_profile", createFromElement<RenameProfile>);
    registerAction("new_profile", createFromElement<NewProfile>);
    registerAction("load_profile", createFromElement<LoadProfile>);
    registerAction("delete_profile", createFromElement<DeleteProfile>);
    registerAction("compress_profile_slots", createFromElement<CompressProfileSlots>);
    registerAction("activate_profile", createFromElement<ActivateProfile>);
    registerAction("if_profile_selected", createFromElement<IfProfileSelected>);
    registerAction("if_profile_active", createFromElement<IfProfileActive>);
    registerAction("if_has_profile", createFromElement<IfHasProfile>);
}

} // namespace kesto
