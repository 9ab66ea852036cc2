/*
 * Hooks a named figure into document loading: the loading calls pass straight to its loader, and
 * one process-wide map answers lookups by name. The destructor and the lookups share that map, and
 * a name belongs to whichever character it currently points to.
 */
#include "scene/character.h"

#include "core/element_registries.h"

#include <utility>

namespace kesto {

Character::Character(std::string name) : SpriteContainer(std::move(name), true), loader(this, characterRegistry()) {}

Character::~Character()
{
    auto& characters = characterMap();
    auto entry = characters.find(name);
    // Another character may hold the name by now, and its entry must stay.
    if (entry != characters.end() && entry->second == this)
        characters.erase(entry);
}

bool Character::isLoading()
{
    return !loader.done;
}

bool Character::loadStep()
{
    return loader.loadStep();
}

void Character::unload()
{
    loader.unload();
}

std::string Character::dataFilePath() const
{
    return "kesto_win\\characters\\" + name + ".kls";
}

std::map<std::string, Character*, std::less<>>& characterMap()
{
    static std::map<std::string, Character*, std::less<>> characters;
    return characters;
}

Character* findCharacter(std::string_view name)
{
    auto& characters = characterMap();
    auto entry = characters.find(name);
    return entry != characters.end() ? entry->second : nullptr;
}

bool isCharacter(const SpriteContainer* container)
{
    return dynamic_cast<const Character*>(container) != nullptr;
}

} // namespace kesto
