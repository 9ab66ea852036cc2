#pragma once

#include <memory>
#include <string>

namespace kesto {

class ParticleModifier;
class Sprite;
class SpriteContainer;
struct AttachedObject;
struct XmlElement;

// Builds a modifier for the owner sprite from its element, in the container
// where references resolve.
using ParticleModifierCreator = std::unique_ptr<ParticleModifier> (*)(SpriteContainer* container, Sprite* owner,
                                                                      const std::string& controlName,
                                                                      const XmlElement& element);

// The creator of a modifier class built from the base's arguments alone.
template <class Modifier>
std::unique_ptr<ParticleModifier> createModifier(SpriteContainer* container, Sprite* owner,
                                                 const std::string& controlName, const XmlElement& element)
{
    return std::make_unique<Modifier>(container, owner, controlName, element);
}

// Stores the creator under the keyword, replacing an earlier one; answers
// the registry's size minus one.
int registerParticleModifier(const char* keyword, ParticleModifierCreator creator);

// Creates the modifier of the keyword and appends it to the sprite as a
// particle-modifier record under the name; the record owns the modifier and
// runs its control refresh, refresh and drawing slots. Null, attaching
// nothing, for an unknown keyword or without a sprite.
AttachedObject* attachParticleModifier(SpriteContainer* container, Sprite* sprite, const std::string& keyword,
                                       const std::string& name, const std::string& controlName,
                                       const XmlElement& element);

} // namespace kesto
