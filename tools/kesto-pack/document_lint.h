#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kesto::pack {

// What a document is, by its path, for the names its elements must have.
enum class DocumentKind {
    // Formats of fixed element names or of names any text may take: the
    // configuration, the string table, flipbook pages, backgrounds, sprite
    // points and the rest. They are only parsed.
    Plain,
    // "<name>.kls" of a screen layer: layer elements, then base elements.
    Layer,
    // "gamedata.kls": game-data sections, resource items, base elements.
    GameData,
    // "characters/<name>.kls": character properties, then base elements.
    Character,
    // ".kel": every child is a sprite of a registered kind.
    Sprites,
    // ".kcu": the first child is the cursor's sprite.
    Cursor,
};

DocumentKind documentKindOf(std::string_view path);

// Parses a plain (unscrambled) document with the engine's parser and checks
// its element names against what the engine has registered: the element
// registries of its kind (a registry and its parents), the action names of
// its action lists and the sprite kinds. Answers one line per problem,
// "PATH:LINE: unknown WHAT \"NAME\"" for a name nothing accepts,
// "PATH:LINE: action \"NAME\" nested in more than N action lists" for the
// first action of a list that the engine builds empty for its depth (nothing
// inside it is checked), or "PATH: not a well-formed document"; none for a
// sound document.
std::vector<std::string> lintDocument(const std::string& path, const std::string& bytes);

} // namespace kesto::pack
