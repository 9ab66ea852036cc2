#pragma once

#include "state/profile_manager.h"
#include "state/profile_section.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto {

class SpriteContainer;
class XmlWriter;
struct XmlElement;

// One player record: a name, an id (-1 for the unsaved default profile) and
// one save section of every registered type, at that type's index.
class Profile {
public:
    Profile(int id, std::u16string name);

    // Replaces the sections with fresh ones of every registered type, in
    // registration order; false when a type cannot make one (the sections
    // made before it stay).
    bool createSections();

    // Each calls the section operation of the same name on every section, in
    // registration order.
    void activateSections();
    void deactivateSections();
    void captureSections();
    // Fresh sections of every type. Only the active profile's sections are
    // deactivated before and activated after: the hooks act on the game's
    // current state, which another profile's sections do not own.
    void resetSections();
    // Every type reads the first child of the "profile" element whose "name"
    // is the type's name; a type without one keeps its fresh section.
    void readSections(const XmlElement* profileElement);
    // One "section" element per section, named after its type.
    void writeSections(XmlWriter& writer);
    void notifySolveBlockCreated(const std::string& blockName, const XmlElement* element, SpriteContainer* layer);
    void notifySolveBlockLoaded(const std::string& blockName);
    void notifySolveBlockStarting(const std::string& blockName);
    void notifySolveBlockStarted(const std::string& blockName);

    std::u16string name;
    int id;
    std::vector<std::unique_ptr<ProfileSection>> sections;
};

// The profile whose sections the game reads and changes; null when no
// profile has the active id.
Profile* activeProfile();

// The section of type T of the profile; null without one.
template <class T>
T* sectionOf(const Profile* profile)
{
    int index = T::registeredIndex;
    if (!profile || index < 0 || static_cast<std::size_t>(index) >= profile->sections.size())
        return nullptr;
    return static_cast<T*>(profile->sections[static_cast<std::size_t>(index)].get());
}

// The section of type T of the active profile; null without one.
template <class T>
T* activeSection()
{
    return sectionOf<T>(activeProfile());
}

// The section of type T of the first profile with that id; null when no
// profile has it.
template <class T>
T* profileSection(int id)
{
    return sectionOf<T>(ProfileManager::findProfile(id));
}

} // namespace kesto
