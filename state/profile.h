#pragma once

#include "state/profile_manager.h"
#include "state/profile_section.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto {

class SpriteContainer;
struct XmlElement;

// One player record: a name, an id (-1 for the unsaved default profile) and
// one save section of every registered type, at that type's index.
class Profile {
public:
    Profile(int id, std::u16string name);

    // Each calls the section operation of the same name on every section, in
    // registration order.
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

// The section of type T of the active profile; null without one.
template <class T>
T* activeSection()
{
    Profile* profile = activeProfile();
    int index = T::registeredIndex;
    if (!profile || index < 0 || static_cast<std::size_t>(index) >= profile->sections.size())
        return nullptr;
    return static_cast<T*>(profile->sections[static_cast<std::size_t>(index)].get());
}

} // namespace kesto
