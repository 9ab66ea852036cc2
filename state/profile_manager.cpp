#include "state/profile_manager.h"

#include "core/event.h"
#include "state/profile.h"

#include <utility>

namespace kesto {

void ProfileManager::init()
{
    createProfile(-1, u"New Player");
    activeId = -1;
    selectedId = -1;
    fireEvent<EventUpdateProfilesArgListType>();
}

void ProfileManager::poll() {}

void ProfileManager::shutdown()
{
    profiles().clear();
}

bool ProfileManager::createProfile(int id, std::u16string name)
{
    auto profile = std::make_unique<Profile>(id, std::move(name));
    for (const ProfileSectionType& type : profileSectionTypes()) {
        ProfileSection* section = type.creator();
        if (!section)
            return false;
        profile->sections.emplace_back(section);
    }
    profiles().push_back(std::move(profile));
    fireEvent<EventUpdateProfilesArgListType>();
    return true;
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

} // namespace kesto
