#include "core/clock.h"
#include "core/random_stream.h"
#include "particles/particle_system_definition.h"
#include "particles/particle_system_instance.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"

#include <map>

namespace kesto {
namespace {

using ParticleSys::ParticleSystemInstance;

std::map<std::string, ParticleSystemInstance*>& particleSystemInstances()
{
    static std::map<std::string, ParticleSystemInstance*> table;
    return table;
}

// The sprite's detachment ends the instance. Only an entry that is still this
// instance is forgotten: a later instance of the same name that replaced it
// keeps running and stays findable.
void endParticleSystem(ParticleSystemInstance* instance, const AttachedObject* record)
{
    auto& table = particleSystemInstances();
    auto entry = table.find(instance->name);
    if (entry != table.end() && entry->second == instance)
        table.erase(entry);
    delete instance;
    freeAttachedObject(record);
}

void bindParticleSystemHooks(ParticleSystemInstance* instance, AttachedObject* record)
{
    // Drawing also runs the pre-draw hooks for records built off screen;
    // particles are drawn only with the sprite itself.
    record->setPreDrawHook([instance](Sprite*, const AttachedObject*, bool onScreen) {
        if (onScreen && !instance->drawInFront)
            instance->draw();
    });
    record->setAfterDrawHook([instance](Sprite*, const AttachedObject*) {
        if (instance->drawInFront)
            instance->draw();
    });
    record->setRefreshHook([instance](Sprite*, const AttachedObject*) { instance->refresh(); });
    record->setDetachedHook([instance](Sprite*, const AttachedObject* self) { endParticleSystem(instance, self); });
}

} // namespace

int particleSystemTypeId()
{
    // Only equality of ids matters, so the kind takes its id when first used.
    static const int id = newAttachmentTypeId();
    return id;
}

RandomStream& particleRandomStream()
{
    static RandomStream stream = [] {
        RandomStream seeded;
        seeded.reseed(drawStreamSeed());
        return seeded;
    }();
    return stream;
}

ParticleSystemInstance* findParticleSystem(const std::string& name)
{
    auto found = particleSystemInstances().find(name);
    return found == particleSystemInstances().end() ? nullptr : found->second;
}

ParticleSystemInstance* createParticleSystem(const std::string& name, ParticleSystemDefinition* definition,
                                             Sprite* sprite)
{
    if (!definition || !sprite)
        return nullptr;
    auto* instance = new ParticleSystemInstance(name, definition, sprite);
    // A definition that is ready makes the pool and starts at once; its
    // lifetime and first time step count from now, not from the time 0 of a
    // fresh instance.
    instance->ensurePool();
    if (instance->active)
        instance->setActive(true);
    instance->attachment = newAttachedObject(particleSystemTypeId(), std::string(), instance);
    bindParticleSystemHooks(instance, instance->attachment);
    particleSystemInstances()[name] = instance;
    sprite->pushAttached(instance->attachment);
    return instance;
}

ParticleSystemInstance* getOrCreateParticleSystem(const std::string& templateName, const std::string& name,
                                                  Sprite* sprite)
{
    ParticleSystemDefinition* definition = findParticleSystemDefinition(templateName);
    if (!definition)
        definition = createParticleSystemDefinition(templateName);
    return name.empty() ? nullptr : createParticleSystem(name, definition, sprite);
}

void setParticleSystemActive(ParticleSystemInstance* instance, bool flag)
{
    if (instance)
        instance->setActive(flag);
}

void setParticleSystemActive(const std::string& name, bool flag)
{
    setParticleSystemActive(findParticleSystem(name), flag);
}

void setParticleSystemDrawInFront(const std::string& name, bool flag)
{
    if (ParticleSystemInstance* instance = findParticleSystem(name))
        instance->drawInFront = flag;
}

void setParticleSystemRect(const std::string& name, const IntRect& rect)
{
    if (ParticleSystemInstance* instance = findParticleSystem(name))
        instance->emitterRect = rect;
}

} // namespace kesto
