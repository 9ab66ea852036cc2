#pragma once

#include "core/document_loader.h"
#include "scene/sprite_container.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kesto {

// A container for one animated figure that lives on a layer; its document
// "kesto_win\characters\<name>.kls" holds its properties.
class Character : public SpriteContainer {
public:
    explicit Character(std::string name);
    // Leaves the character map when the map still names this character.
    ~Character() override;

    bool isLoading() override;
    bool loadStep() override;
    void unload() override;
    std::string dataFilePath() const override;

    DocumentLoader loader;
};

// The characters by name.
std::map<std::string, Character*, std::less<>>& characterMap();
// Null when no character has that name.
Character* findCharacter(std::string_view name);
bool isCharacter(const SpriteContainer* container);

} // namespace kesto
