#pragma once

#include <functional>
#include <map>
#include <string>

namespace kesto {

class Clock;
class Sprite;
class SpriteContainer;
struct XmlElement;

// Builds a sprite of one kind from its element; the folder is the middle
// part of its image paths "kesto_win\<folder>\<image>".
using SpriteCreator =
    Sprite* (*)(SpriteContainer* container, const std::string& folder, const XmlElement* element, Clock* clock);

// The kinds by element name, created on first use.
std::map<std::string, SpriteCreator, std::less<>>& spriteKindRegistry();
// Stores the creator under the name (a later registration replaces it) and
// answers the kind's id: 301 for the first registration, then one more each.
int registerSpriteKind(const std::string& kindName, SpriteCreator creator);
// The sprite of the element's kind, named `name`; null when no kind of the
// element's name is registered.
Sprite* createSprite(SpriteContainer* container, const std::string& folder, const std::string& name, Clock* clock,
                     const XmlElement* element);

} // namespace kesto
