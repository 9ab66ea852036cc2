/*
 * Holds the list of section types that profiles are built from; registration appends a name and
 * creator, and the position in the list becomes the type's index.
 */
#include "state/profile_section.h"

#include "core/registration_manifest.h"

namespace kesto {
namespace {

std::vector<ProfileSectionType>& sectionTypes()
{
    // Built on first use, so a registration that runs during static initialisation finds the list
    // ready.
    static std::vector<ProfileSectionType> types;
    return types;
}

} // namespace

// The optional hooks do nothing by default, so a section type overrides only those it needs.
void ProfileSection::activate() {}

void ProfileSection::capture() {}

void ProfileSection::deactivate() {}

void ProfileSection::solveBlockCreated(const std::string&, const XmlElement*, SpriteContainer*) {}

void ProfileSection::solveBlockLoaded(const std::string&) {}

void ProfileSection::solveBlockStarting(const std::string&) {}

void ProfileSection::solveBlockStarted(const std::string&) {}

const std::vector<ProfileSectionType>& profileSectionTypes()
{
    return sectionTypes();
}

int registerProfileSection(const char* name, ProfileSectionCreator creator)
{
    sectionTypes().push_back(ProfileSectionType{name, creator});
    recordRegistration("profile section", name);
    return static_cast<int>(sectionTypes().size()) - 1;
}

} // namespace kesto
