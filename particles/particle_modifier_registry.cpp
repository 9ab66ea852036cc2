/*
 * Maps keywords to creator functions and hangs the modifiers they build on sprites. A keyword must
 * be registered before it can be attached. Attaching wraps the new modifier in a record and sets
 * the record's hooks before the sprite receives it; from then on the hooks forward the sprite's
 * refresh and drawing steps to the modifier.
 */
#include "particles/particle_modifier_registry.h"

#include "core/registration_manifest.h"
#include "particles/particle_modifier.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"

#include <functional>
#include <map>

namespace kesto {
namespace {

std::map<std::string, ParticleModifierCreator, std::less<>>& particleModifierRegistry()
{
    // Built on the first call, so it exists whenever a registration reaches it.
    static std::map<std::string, ParticleModifierCreator, std::less<>> registry;
    return registry;
}

void setParticleModifierHooks(AttachedObject* record)
{
    record->setRefreshHook([](Sprite*, const AttachedObject* self) {
        ParticleModifier* modifier = particleModifierOf(self);
        // The control values come first because refresh may use the radius, angle and test sprite.
        modifier->refreshControl();
        modifier->refresh();
    });
    record->setPreDrawHook([](Sprite*, const AttachedObject* self, bool) { particleModifierOf(self)->preDraw(); });
    record->setAdjustDrawDataHook([](Sprite* host, const AttachedObject* self, SpriteDrawData& data, bool) {
        particleModifierOf(self)->adjustDrawData(host, self, data);
    });
    record->setPostDrawHook([](Sprite* host, const AttachedObject* self, SpriteDrawData& data) {
        particleModifierOf(self)->postDraw(host, self, data);
    });
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        // The modifier is reached through the record, so it must be deleted before the record is
        // freed.
        delete particleModifierOf(self);
        freeAttachedObject(self);
    });
}

} // namespace

int registerParticleModifier(const char* keyword, ParticleModifierCreator creator)
{
    recordRegistration("particle modifier", keyword);
    auto& registry = particleModifierRegistry();
    registry[keyword] = creator;
    // The third distinct keyword answers 2; registering a known keyword again does not grow the
    // map.
    return static_cast<int>(registry.size()) - 1;
}

AttachedObject* attachParticleModifier(SpriteContainer* container, Sprite* sprite, const std::string& keyword,
                                       const std::string& name, const std::string& controlName,
                                       const XmlElement& element)
{
    auto& registry = particleModifierRegistry();
    auto found = registry.find(keyword);
    if (found == registry.end() || !sprite)
        return nullptr;
    std::unique_ptr<ParticleModifier> modifier = found->second(container, sprite, controlName, element);
    if (!modifier)
        return nullptr;
    // Ownership passes to the record here; the detached hook is what deletes the modifier later.
    AttachedObject* record = newAttachedObject(particleModifierTypeId(), name, modifier.release());
    setParticleModifierHooks(record);
    sprite->pushAttached(record);
    return record;
}

} // namespace kesto
