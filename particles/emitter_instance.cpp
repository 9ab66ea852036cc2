/*
 * Runs the life of emitter instances as records hung on sprites. Creating one allocates an
 * instance, sizes its particle storage and attaches a record whose hooks lead refresh and draw
 * calls back to the emitter. The record's detached hook deletes the instance, so detaching is what
 * ends it. Starting an instance can replay past clock times through the same refresh hook.
 * Constructors and the destructor keep a shared list of instances, which lets a dying sprite be
 * cleared from their particles.
 */
#include "particles/emitter_instance.h"

#include "core/clock.h"
#include "core/float_convert.h"
#include "core/random_stream.h"
#include "particles/emitter.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kesto {
namespace {

// A damaged prime duration over a short frame period must not hold the tick
// for minutes: about eighteen minutes of 60 Hz frames at most.
constexpr std::uint32_t kMaxPrimeUpdates = 65536;

// Every live instance, so that a display sprite that goes away can be
// dropped from all of them.
std::vector<EmitterInstance*>& liveInstances()
{
    // Allocated once and never deleted, so an instance destroyed late in process exit still finds
    // the list.
    static auto* instances = new std::vector<EmitterInstance*>;
    return *instances;
}

template <class Record>
void dropFrom(std::vector<Record>& records, const Sprite* sprite)
{
    // Free slots are cleared too, whatever their age, so no stale pointer stays behind in a
    // record.
    for (Record& record : records) {
        if (record.display == sprite)
            record.display = nullptr;
        if (record.previousDisplay == sprite)
            record.previousDisplay = nullptr;
    }
}

Clock* clockOf(const Sprite* sprite)
{
    // The same fallback as in the emitter's update, so priming sets the very clock that the
    // updates read.
    return sprite->clock ? sprite->clock : Clock::get("");
}

void fillRecords(EmitterInstance& instance, EmitterKind kind, std::uint32_t max)
{
    // With a max of 100, a kind that shows displays gets 100 records and room for 200 draw passes,
    // as a record in transition shows both its old and its new sprite.
    switch (kind) {
    case EmitterKind::kPoints:
        instance.particles0.resize(max);
        break;
    case EmitterKind::kRich:
        instance.particles1.resize(max);
        break;
    case EmitterKind::kDisplays:
        instance.particles2.resize(max);
        instance.drawPasses.reserve(std::size_t{max} * 2);
        break;
    case EmitterKind::kPhysics:
        instance.particles3.resize(max);
        instance.drawPasses.reserve(std::size_t{max} * 2);
        break;
    }
}

void destroyEmitterInstance(const AttachedObject* record)
{
    // The instance is reached through the record, so it must be deleted before the record is
    // freed.
    delete emitterInstanceOf(record);
    freeAttachedObject(record);
}

AttachedObject* attachEmitterInstance(EmitterInstance* instance, Sprite* sprite, const std::string& name)
{
    AttachedObject* record = newAttachedObject(emitterInstanceTypeId(), name, instance);
    record->setRefreshHook([](Sprite* host, const AttachedObject* self) {
        // The update may detach the record and with it the last hold on the
        // emitter, so the emitter is held across the call.
        SharedPtr<Emitter> emitter = emitterInstanceOf(self)->emitter;
        emitter->update(host, self);
    });
    // The flag is read only here; changing it later does not move the drawing of an instance
    // already attached.
    if (instance->emitter->drawOnTop) {
        record->setAfterDrawHook(
            [](Sprite* host, const AttachedObject* self) { emitterInstanceOf(self)->emitter->draw(host, self); });
    } else {
        // Draw data built off screen runs the pre-draw hooks too; particles
        // are drawn only with the sprite itself.
        record->setPreDrawHook([](Sprite* host, const AttachedObject* self, bool onScreen) {
            if (onScreen)
                emitterInstanceOf(self)->emitter->draw(host, self);
        });
    }
    record->setDetachedHook([](Sprite*, const AttachedObject* self) { destroyEmitterInstance(self); });
    // Attached last, once the hooks are in place.
    sprite->pushAttached(record);
    return record;
}

} // namespace

// Delegates, so an instance without an emitter is listed as well.
EmitterInstance::EmitterInstance() : EmitterInstance(SharedPtr<Emitter>(), nullptr, nullptr) {}

EmitterInstance::EmitterInstance(SharedPtr<Emitter> heldEmitter, SpriteContainer* spriteContainer, Sprite* shown)
    : emitter(std::move(heldEmitter)), container(spriteContainer), display(shown)
{
    liveInstances().push_back(this);
}

EmitterInstance::~EmitterInstance()
{
    std::erase(liveInstances(), this);
}

void EmitterInstance::dropDisplay(const Sprite* sprite)
{
    // Only these two kinds hold plain sprite pointers; the instance's own display is watched.
    dropFrom(particles2, sprite);
    dropFrom(particles3, sprite);
}

int emitterInstanceTypeId()
{
    // Only equality of ids matters, so the kind takes its id when first used.
    static const int id = newAttachmentTypeId();
    return id;
}

int modifierBindingTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

EmitterInstance* emitterInstanceOf(const AttachedObject* record)
{
    // The type check guards the cast below, since other kinds of record keep other data behind the
    // same pointer.
    if (!record || record->typeId != emitterInstanceTypeId())
        return nullptr;
    return static_cast<EmitterInstance*>(record->data);
}

bool isAttachedTo(const Sprite* sprite, const AttachedObject* record)
{
    // Compares addresses and never reads the record, so it may be asked about one already freed;
    // the sprite itself must still exist.
    return std::find(sprite->attached.begin(), sprite->attached.end(), record) != sprite->attached.end();
}

Sprite* boundModifierSpriteOf(const AttachedObject* record)
{
    if (!record || record->typeId != modifierBindingTypeId())
        return nullptr;
    return static_cast<Watched<Sprite>*>(record->data)->get();
}

AttachedObject* createEmitterInstance(const SharedPtr<Emitter>& emitter, std::uint32_t lifetime,
                                      SpriteContainer* container, Sprite* sprite, const std::string& attachPoint,
                                      const std::string& name, bool start, Sprite* display,
                                      std::uint32_t activeTime, const std::string& control, bool visible,
                                      float radius)
{
    // Checked before anything is allocated, so a refusal leaves nothing to release.
    if (!emitter || !sprite)
        return nullptr;
    auto* instance = new EmitterInstance(emitter, container, display);
    instance->attachPoint = attachPoint;
    instance->control = control;
    instance->active = start;
    instance->visible = visible;
    instance->radius = radius;
    instance->speed = emitter->speed;
    // With a base of 2000, a range of 1000 and a draw of 0.5, the lifetime is 2500 ms. If base and
    // range are both 0 it stays 0, and the instance never expires.
    if (lifetime == 0) {
        float r = RandomStream::get("")->nextFloat();
        lifetime = emitter->emitterLifetime + floatToUnsigned(r * static_cast<float>(emitter->emitterLifetimeRange));
    }
    instance->lifetime = lifetime;
    instance->activeTime = activeTime;
    fillRecords(*instance, emitter->kind, emitter->max);
    return attachEmitterInstance(instance, sprite, name);
}

void activateEmitterInstance(std::uint32_t primeDuration, std::uint32_t framePeriod, Sprite* sprite,
                             const AttachedObject* record)
{
    EmitterInstance* instance = emitterInstanceOf(record);
    if (!instance || !sprite || instance->active)
        return;
    instance->active = true;
    // Zero marks both times as unset: the next update takes its own time for them, sees no time
    // elapsed and returns without emitting.
    instance->lastTime = 0;
    instance->emissionTime = 0;
    if (primeDuration == 0)
        return;
    // A prime of 1000 ms at 16 ms a frame gives 62 updates, from 992 ms to 16 ms before now; the
    // first only sets the start time. A period of 0 gives none.
    double frames =
        framePeriod == 0 ? 0.0 : std::trunc(static_cast<double>(primeDuration) / static_cast<double>(framePeriod));
    auto updates = static_cast<std::uint32_t>(std::min(frames, static_cast<double>(kMaxPrimeUpdates)));
    Clock* clock = clockOf(sprite);
    std::uint32_t at = clock->now() - updates * framePeriod;
    for (std::uint32_t update = 0; update < updates; ++update) {
        // An update that ends the instance's lifetime detaches the record.
        if (!isAttachedTo(sprite, record) || !record->refresh)
            break;
        clock->setFixedTime(at);
        // A copy, because the update may detach and free the record while its hook is still
        // running.
        AttachedObject::RefreshHook hook = record->refresh;
        hook(sprite, record);
        at += framePeriod;
    }
    // Reached after an early break too, so the clock is not left fixed at a past time.
    clock->clearFixedTime();
}

void deactivateEmitterInstance(const AttachedObject* record)
{
    if (EmitterInstance* instance = emitterInstanceOf(record))
        instance->active = false;
}

AttachedObject* bindModifier(Sprite* modifierSprite, const std::string& name, Sprite* emitterSprite)
{
    if (!emitterSprite)
        return nullptr;
    // The binding only names the modifier sprite, which may go first.
    AttachedObject* record = newAttachedObject(modifierBindingTypeId(), name, new Watched<Sprite>(modifierSprite));
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        // Deletes the watch, not the sprite it names.
        delete static_cast<Watched<Sprite>*>(self->data);
        freeAttachedObject(self);
    });
    emitterSprite->pushAttached(record);
    return record;
}

void dropEmitterDisplays(const Sprite* sprite)
{
    // Dropping only nulls pointers in records, so the list does not change during the walk.
    for (EmitterInstance* instance : liveInstances())
        instance->dropDisplay(sprite);
}

} // namespace kesto
