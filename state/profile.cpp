#include "state/profile.h"

#include <utility>

namespace kesto {

Profile::Profile(int id, std::u16string name) : name(std::move(name)), id(id) {}

void Profile::notifySolveBlockCreated(const std::string& blockName, const XmlElement* element, SpriteContainer* layer)
{
    for (auto& section : sections)
        section->solveBlockCreated(blockName, element, layer);
}

void Profile::notifySolveBlockLoaded(const std::string& blockName)
{
    for (auto& section : sections)
        section->solveBlockLoaded(blockName);
}

void Profile::notifySolveBlockStarting(const std::string& blockName)
{
    for (auto& section : sections)
        section->solveBlockStarting(blockName);
}

void Profile::notifySolveBlockStarted(const std::string& blockName)
{
    for (auto& section : sections)
        section->solveBlockStarted(blockName);
}

Profile* activeProfile()
{
    return ProfileManager::findProfile(ProfileManager::activeId);
}

} // namespace kesto
