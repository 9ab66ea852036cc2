/*
 * Keeps the list of player profiles together with the active and the selected id, and steers the
 * loading and saving of their file. A reload or save starts an operation and sets a flag; poll
 * then has to be called repeatedly until ProfilesFile reports the end and the flag drops. While
 * either flag is set, the guarded operations refuse. Profiles are found by id through a linear
 * search, so the two choices are plain ids that must be kept in step when profiles are deleted or
 * renumbered. Changes to the list or the choices are announced by an event.
 */
#include "state/profile_manager.h"

#include "core/event.h"
#include "core/number_parse.h"
#include "scene/sprites/string_sprite.h"
#include "state/profile.h"
#include "state/profiles_file.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace kesto {
namespace {

constexpr const char16_t* kDefaultProfileName = u"New Player";

void fireProfilesUpdated()
{
    fireEvent<EventUpdateProfilesArgListType>();
}

// The C library's single-byte lower case of the "C" locale.
char16_t lowerUnit(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// Units past the end of a name read as zero, so "Ann" and "ANN" agree up to index 3, where both
// are zero and the match is complete. "Ann" and "Anna" differ there, zero against "a".
bool namesMatchIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    for (std::size_t i = 0;; ++i) {
        char16_t left = i < a.size() ? a[i] : u'\0';
        char16_t right = i < b.size() ? b[i] : u'\0';
        if (left != right && lowerUnit(left) != lowerUnit(right))
            return false;
        if (left == u'\0')
            return true;
    }
}

// The profile of the smallest id not below `floor`, ids compared as unsigned
// (so -1 comes last); null when there is none.
Profile* lowestIdFrom(std::uint32_t floor)
{
    // With ids -1, 4 and 2 a floor of 0 gives 2, a floor of 3 gives 4, and a floor of 5 gives -1,
    // which counts as 0xFFFFFFFF.
    Profile* lowest = nullptr;
    for (auto& profile : ProfileManager::profiles()) {
        auto id = static_cast<std::uint32_t>(profile->id);
        if (id >= floor && (!lowest || id < static_cast<std::uint32_t>(lowest->id)))
            lowest = profile.get();
    }
    return lowest;
}

void deactivateActiveProfile()
{
    if (Profile* active = activeProfile())
        active->deactivateSections();
}

} // namespace

void ProfileManager::init()
{
    createProfile(-1, kDefaultProfileName);
    activeId = -1;
    selectedId = -1;
    fireProfilesUpdated();
}

void ProfileManager::poll()
{
    if (saving)
        saving = ProfilesFile::pollSave();
    if (loading)
        loading = ProfilesFile::pollLoad();
}

void ProfileManager::shutdown()
{
    // The file operation is dropped first, so no later poll can touch the list. Sections are
    // deactivated while their profile still exists, before the list is cleared.
    ProfilesFile::abandon();
    loading = false;
    saving = false;
    deactivateActiveProfile();
    profiles().clear();
}

bool ProfileManager::reloadProfiles()
{
    if (isBusy())
        return false;
    profilesReloaded = true;
    // The list is emptied before the read is requested. If the read cannot start, the default
    // profile alone remains and the function answers false.
    deactivateActiveProfile();
    profiles().clear();
    createProfile(-1, kDefaultProfileName);
    activeId = -1;
    selectedId = -1;
    loading = ProfilesFile::beginLoad();
    return loading;
}

bool ProfileManager::saveProfiles()
{
    if (isBusy())
        return false;
    // Capturing has to come before ProfilesFile::save, which writes the sections into the document
    // at once; later changes would miss this save.
    if (Profile* active = activeProfile())
        active->captureSections();
    saving = ProfilesFile::save();
    return saving;
}

bool ProfileManager::createProfile(int id, std::u16string name)
{
    // The profile joins the list only when its sections exist, so a failure leaves the list as it
    // was. The id is not compared with those in use, and look-ups give the first profile that has
    // it.
    auto profile = std::make_unique<Profile>(id, std::move(name));
    if (!profile->createSections())
        return false;
    profiles().push_back(std::move(profile));
    fireProfilesUpdated();
    return true;
}

bool ProfileManager::addProfile(int id, std::u16string name)
{
    return !isBusy() && createProfile(id, std::move(name));
}

bool ProfileManager::deleteProfile(int id, bool compress)
{
    if (isBusy())
        return false;
    auto& list = profiles();
    auto found = list.begin();
    while (found != list.end() && (*found)->id != id)
        ++found;
    if (found == list.end())
        return false;
    list.erase(found);
    // The order matters: the active id moves first, then the selection copies it. If 0 is active
    // and selected among -1, 0 and 2, deleting it makes both ids 2.
    if (id == activeId)
        activateLowestProfile();
    if (id == selectedId)
        selectedId = activeId;
    if (Profile* active = activeProfile())
        active->activateSections();
    // renumberProfiles fires the update event itself, so only the other branch has to.
    if (compress)
        renumberProfiles();
    else
        fireProfilesUpdated();
    return true;
}

bool ProfileManager::renameProfile(int id, std::u16string name)
{
    if (isBusy())
        return false;
    // An unknown id is passed over and still answers true; false means only that the file was in
    // use.
    if (Profile* profile = findProfile(id))
        profile->name = std::move(name);
    return true;
}

bool ProfileManager::resetProfile(int id)
{
    if (isBusy())
        return false;
    if (Profile* profile = findProfile(id))
        profile->resetSections();
    return true;
}

bool ProfileManager::setActiveProfile(int id)
{
    Profile* next = findProfile(id);
    if (id == activeId || !next)
        return true;
    // The old profile is deactivated while activeId still names it; only then does the id move and
    // the new profile's sections start.
    deactivateActiveProfile();
    activeId = id;
    next->activateSections();
    fireProfilesUpdated();
    return true;
}

bool ProfileManager::setSelectedProfile(int id)
{
    selectedId = id;
    fireProfilesUpdated();
    return true;
}

bool ProfileManager::renumberProfiles()
{
    if (isBusy())
        return false;
    // Ids 3, 7 and -1 become 0, 1 and -1: each round takes the lowest id not below next, and -1,
    // coming last, ends the loop. A new id is below every later floor, so no profile is renumbered
    // twice and an already moved active or selected id cannot match again.
    std::uint32_t next = 0;
    for (Profile* profile = lowestIdFrom(next); profile && profile->id != -1; profile = lowestIdFrom(next)) {
        auto newId = static_cast<int>(next);
        if (profile->id == activeId)
            activeId = newId;
        if (profile->id == selectedId)
            selectedId = newId;
        profile->id = newId;
        ++next;
    }
    fireProfilesUpdated();
    return true;
}

void ProfileManager::activateLowestProfile()
{
    // Changes the id alone; deleteProfile activates the sections of the new active profile
    // afterwards.
    Profile* lowest = lowestIdFrom(0);
    activeId = lowest ? lowest->id : -1;
}

std::vector<std::unique_ptr<Profile>>& ProfileManager::profiles()
{
    static std::vector<std::unique_ptr<Profile>> list;
    return list;
}

Profile* ProfileManager::findProfile(int id)
{
    for (auto& profile : profiles())
        if (profile->id == id)
            return profile.get();
    return nullptr;
}

Profile* ProfileManager::findProfileByName(std::u16string_view name, bool ignoreCase)
{
    for (auto& profile : profiles()) {
        bool matches = ignoreCase ? namesMatchIgnoringCase(profile->name, name) : profile->name == name;
        if (matches)
            return profile.get();
    }
    return nullptr;
}

int ProfileManager::firstFreeId()
{
    // The search may stop at the number of profiles: if that many profiles hold all ids from 0 to
    // count - 1, count itself is free.
    int id = 0;
    int count = static_cast<int>(profiles().size());
    while (id < count && findProfile(id))
        ++id;
    return id;
}

bool ProfileManager::hasSeveralProfiles()
{
    return profiles().size() >= 2;
}

int ProfileManager::resolveProfileId(int id)
{
    // A request of -1 means the active profile, not the default one, although both use that
    // number; it yields -1 only while the default profile is active.
    if (id == kActiveId)
        return activeId;
    if (id == kSelectedId)
        return selectedId;
    return id;
}

int ProfileManager::parseProfileId(const char* text, bool emptyMeansActive)
{
    if (!text || !*text)
        return emptyMeansActive ? kActiveId : kSelectedId;
    if (std::strcmp(text, "selected") == 0)
        return kSelectedId;
    if (std::strcmp(text, "active") == 0)
        return kActiveId;
    // "0" wraps around to -1, the marker of the active profile, and "2" gives id 1.
    return static_cast<int>(parseUnsigned32(text) - 1u);
}

void showProfileName(const Profile* profile, StringSprite* sprite)
{
    if (!sprite)
        return;
    sprite->suffixKey.clear();
    if (profile)
        sprite->suffix = profile->name;
    else
        sprite->suffix.clear();
    // Unlike set_profile_name, an existing profile with an empty name still hides the entry text
    // here.
    sprite->showEntryText = profile == nullptr;
    sprite->dirty = true;
}

} // namespace kesto
