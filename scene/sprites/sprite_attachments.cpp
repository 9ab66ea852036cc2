#include "scene/sprites/sprite_attachments.h"

#include "core/float_convert.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "script/action_list.h"
#include "core/event.h"
#include "script/record_pool.h"
#include "script/scene_events.h"
#include "script/watched.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <utility>
#include <vector>

namespace kesto {
namespace {

// The bar of an attribute bar: the attribute it shows and the values of its
// first and last page.
struct AttributeBar {
    std::string attributeName;
    float low = 0.0f;
    float high = 0.0f;
};

// The data of the sprite records: a bound sprite {container, sprite}, an
// attached sprite {sprite}, an attribute bar {bar sprite, bar}, a copy
// {container, clone}.
struct SpriteRecordData {
    SpriteContainer* container = nullptr;
    Sprite* sprite = nullptr;
    AttributeBar* bar = nullptr;
};

struct SpriteSetBinding {
    SpriteContainer* container = nullptr;
    SpriteSet* set = nullptr;
};

RecordPool<SpriteRecordData>& spriteDataPool()
{
    static RecordPool<SpriteRecordData> pool;
    return pool;
}

RecordPool<AttributeBar>& barPool()
{
    static RecordPool<AttributeBar> pool;
    return pool;
}

RecordPool<SpriteSetBinding>& spriteSetPool()
{
    static RecordPool<SpriteSetBinding> pool;
    return pool;
}

// What a referring record refers to: a sprite, a sprite set or a container.
enum class ReferentKind { Sprite, SpriteSet, Container };
using ReferentKey = std::pair<ReferentKind, const void*>;

// A record that only refers to an object, and the host that holds it.
struct Referral {
    Sprite* host = nullptr;
    AttachedObject* record = nullptr;
};

// The records that refer to an object, by the object: when it announces its
// destruction they leave their hosts, so that no lookup through a host hands
// out the destroyed object.
std::multimap<ReferentKey, Referral>& referrals()
{
    static std::multimap<ReferentKey, Referral> byReferent;
    return byReferent;
}

void forgetReferent(ReferentKind kind, AttachedObject* record);

// The records leave the map first and forget the object, so that their
// detached hooks neither look for it nor release it.
void dropReferrals(ReferentKey key)
{
    auto range = referrals().equal_range(key);
    std::vector<Referral> dropped;
    for (auto at = range.first; at != range.second; ++at)
        dropped.push_back(at->second);
    referrals().erase(range.first, range.second);
    for (const Referral& referral : dropped) {
        forgetReferent(key.first, referral.record);
        referral.host->detach(referral.record);
    }
}

// The listeners live as long as the process; they are connected with the
// first referring record.
void watchReferents()
{
    static const bool connected = [] {
        Event<EventDestroyingSpriteArgListType>::connect([](const EventDestroyingSpriteArgListType& args) {
            dropReferrals({ReferentKind::Sprite, args.sprite});
        });
        Event<EventDestroyingSpriteSetArgListType>::connect([](const EventDestroyingSpriteSetArgListType& args) {
            dropReferrals({ReferentKind::SpriteSet, args.set});
        });
        Event<EventDestroyingLayerArgListType>::connect([](const EventDestroyingLayerArgListType& args) {
            dropReferrals({ReferentKind::Container, args.container});
        });
        return true;
    }();
    (void)connected;
}

void addReferral(ReferentKey key, Sprite* host, AttachedObject* record)
{
    watchReferents();
    referrals().emplace(key, Referral{host, record});
}

void removeReferral(ReferentKey key, const AttachedObject* record)
{
    auto range = referrals().equal_range(key);
    for (auto at = range.first; at != range.second; ++at) {
        if (at->second.record == record) {
            referrals().erase(at);
            return;
        }
    }
}

// The attachment kinds the sprite provides; attribute bars share the kind of
// attached sprites.
enum SpriteRecordKind { kBoundSprite, kAttachedSprite, kCopy, kLayerBinding, kSpriteSetBinding, kActionListBinding,
                        kSpriteRecordKinds };

// Only equality of ids matters, so the kinds take their ids when first used.
int typeIdOf(SpriteRecordKind kind)
{
    static const std::array<int, kSpriteRecordKinds> ids = [] {
        std::array<int, kSpriteRecordKinds> taken{};
        for (int& id : taken)
            id = newAttachmentTypeId();
        return taken;
    }();
    return ids[kind];
}

bool isSpriteRecord(const AttachedObject* record)
{
    return record->typeId == typeIdOf(kBoundSprite) || record->typeId == typeIdOf(kAttachedSprite) ||
           record->typeId == typeIdOf(kCopy);
}

SpriteRecordData* spriteDataOf(const AttachedObject* record)
{
    return static_cast<SpriteRecordData*>(record->data);
}

void forgetReferent(ReferentKind kind, AttachedObject* record)
{
    switch (kind) {
    case ReferentKind::Sprite:
        spriteDataOf(record)->sprite = nullptr;
        break;
    case ReferentKind::SpriteSet:
        static_cast<SpriteSetBinding*>(record->data)->set = nullptr;
        break;
    case ReferentKind::Container:
        record->data = nullptr;
        break;
    }
}

AttachedObject* newSpriteRecord(int typeId, std::string name, SpriteRecordData data)
{
    return newAttachedObject(typeId, std::move(name), spriteDataPool().take(data));
}

void freeSpriteRecord(const AttachedObject* record)
{
    spriteDataPool().give(spriteDataOf(record));
    freeAttachedObject(record);
}

// An attached sprite follows its host and steps with it.
void followHost(Sprite* host, Sprite* sprite)
{
    sprite->location = host->location;
    // A record of the sprite may run a list that detaches the sprite itself.
    Watched<Sprite> alive(sprite);
    sprite->refreshAttached();
    if (alive)
        sprite->update();
}

// Draws an embedded sprite in its host's drawn record, so that the host's
// rotation and scale carry over. Its glow goes under it twice: from the record
// as the sprite filled it, and again from the record as it is rendered.
void drawEmbedded(const SpriteDrawData& hostData, Sprite* sprite)
{
    sprite->location.x = hostData.x;
    sprite->location.y = hostData.y;
    sprite->runPreDrawHooks(true);
    if (sprite->visible) {
        SpriteDrawData data = hostData;
        float anchor[2] = {0.0f, 0.0f};
        int result = sprite->getBasicDrawData(data, anchor);
        if (result != 0) {
            bool glows = (sprite->glowColor >> 24) != 0;
            if (glows)
                drawGlow(data, sprite);
            data.color = sprite->color;
            sprite->runAdjustDrawDataHooks(data, true);
            sprite->drawnTransform = DrawnTransform{data.x, data.y, data.upX, data.upY, data.widthFactor};
            data.applyAnchor(anchor[0], anchor[1]);
            if (result == 2) {
                if (glows)
                    drawGlow(data, sprite);
                drawSpriteData(data);
            }
            sprite->runPostDrawHooks(data);
        }
    }
    sprite->runAfterDrawHooks();
}

// The page for the attribute's value: the range low..high spread over the
// pages of the bar's flipbook, clamped to the first and last.
void showAttributePage(Sprite* host, Sprite* barSprite, const AttributeBar& bar)
{
    auto* flipbookBar = dynamic_cast<FlipbookSprite*>(barSprite);
    if (!flipbookBar || !flipbookBar->flipbook || flipbookBar->flipbook->pageCount() == 0)
        return;
    std::uint32_t pageCount = flipbookBar->flipbook->pageCount();
    float value = host->attribute(bar.attributeName);
    float pages = static_cast<float>(pageCount);
    // A bar whose low and high are equal divides by zero; NaN gives page 0.
    int page = floatToInt((value - bar.low) / (bar.high - bar.low) * (pages - 0.001f));
    int lastPage = static_cast<int>(std::min<std::uint32_t>(pageCount - 1, INT_MAX));
    flipbookBar->showPage(static_cast<std::uint32_t>(std::clamp(page, 0, lastPage)));
}

} // namespace

Sprite* boundSpriteOf(const AttachedObject* record, SpriteContainer** outContainer)
{
    if (!record)
        return nullptr;
    if (record->typeId == typeIdOf(kBoundSprite)) {
        if (outContainer)
            *outContainer = spriteDataOf(record)->container;
        return spriteDataOf(record)->sprite;
    }
    return isSpriteRecord(record) ? spriteDataOf(record)->sprite : nullptr;
}

SpriteSet* spriteSetOf(const AttachedObject* record, SpriteContainer** outContainer)
{
    if (!record || record->typeId != typeIdOf(kSpriteSetBinding))
        return nullptr;
    auto* binding = static_cast<SpriteSetBinding*>(record->data);
    if (outContainer)
        *outContainer = binding->container;
    return binding->set;
}

SpriteContainer* layerOf(const AttachedObject* record)
{
    if (!record || record->typeId != typeIdOf(kLayerBinding))
        return nullptr;
    return static_cast<SpriteContainer*>(record->data);
}

const SharedPtr<ActionList>& actionListOf(const AttachedObject* record)
{
    if (!record || record->typeId != typeIdOf(kActionListBinding))
        return SharedPtr<ActionList>::none();
    return *static_cast<SharedPtr<ActionList>*>(record->data);
}

bool Sprite::detachBoundSprite(const Sprite* other)
{
    for (AttachedObject* record : attached)
        if (isSpriteRecord(record) && spriteDataOf(record)->sprite == other)
            return detach(record);
    return false;
}

void Sprite::bindSprite(SpriteContainer* container, Sprite* sprite, std::string recordName)
{
    AttachedObject* record = newSpriteRecord(typeIdOf(kBoundSprite), std::move(recordName), {container, sprite});
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        removeReferral({ReferentKind::Sprite, spriteDataOf(self)->sprite}, self);
        freeSpriteRecord(self);
    });
    addReferral({ReferentKind::Sprite, sprite}, this, record);
    pushAttached(record);
}

AttachedObject* Sprite::attachSprite(Sprite* sprite, std::string recordName, bool embedded)
{
    AttachedObject* record = newSpriteRecord(typeIdOf(kAttachedSprite), std::move(recordName), {nullptr, sprite});
    record->setRefreshHook([](Sprite* host, const AttachedObject* self) { followHost(host, spriteDataOf(self)->sprite); });
    if (embedded)
        record->setPostDrawHook([](Sprite*, const AttachedObject* self, SpriteDrawData& data) {
            drawEmbedded(data, spriteDataOf(self)->sprite);
        });
    else
        record->setAfterDrawHook([](Sprite*, const AttachedObject* self) { spriteDataOf(self)->sprite->draw(); });
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        delete spriteDataOf(self)->sprite;
        freeSpriteRecord(self);
    });
    pushAttached(record);
    return record;
}

void Sprite::attachAttributeBar(Sprite* barSprite, std::string attributeName, float low, float high,
                                std::string recordName)
{
    AttributeBar* bar = barPool().take(AttributeBar{std::move(attributeName), low, high});
    AttachedObject* record =
        newSpriteRecord(typeIdOf(kAttachedSprite), std::move(recordName), {nullptr, barSprite, bar});
    record->setRefreshHook([](Sprite* host, const AttachedObject* self) {
        SpriteRecordData* data = spriteDataOf(self);
        showAttributePage(host, data->sprite, *data->bar);
        followHost(host, data->sprite);
    });
    record->setAfterDrawHook([](Sprite*, const AttachedObject* self) { spriteDataOf(self)->sprite->draw(); });
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        SpriteRecordData* data = spriteDataOf(self);
        delete data->sprite;
        barPool().give(data->bar);
        freeSpriteRecord(self);
    });
    pushAttached(record);
}

void Sprite::attachCopy(Sprite* target, SpriteContainer* container, std::string recordName)
{
    if (!target || !container)
        return;
    Sprite* copy = clone(target->clock);
    if (!copy)
        return;
    copy->location = location;
    container->addSprite(copy, target);
    AttachedObject* record = newSpriteRecord(typeIdOf(kCopy), std::move(recordName), {container, copy});
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        SpriteRecordData* data = spriteDataOf(self);
        removeReferral({ReferentKind::Sprite, data->sprite}, self);
        // A container that already let the copy go has deleted it or handed
        // it on.
        if (data->sprite && data->container->removeSprite(data->sprite))
            delete data->sprite;
        freeSpriteRecord(self);
    });
    // A copy that its container destroys takes its record with it.
    addReferral({ReferentKind::Sprite, copy}, target, record);
    target->pushAttached(record);
}

void Sprite::bindLayer(SpriteContainer* container, std::string recordName)
{
    AttachedObject* record = newAttachedObject(typeIdOf(kLayerBinding), std::move(recordName), container);
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        removeReferral({ReferentKind::Container, self->data}, self);
        freeAttachedObject(self);
    });
    addReferral({ReferentKind::Container, container}, this, record);
    pushAttached(record);
}

void Sprite::bindSpriteSet(SpriteSet* set, SpriteContainer* container, std::string recordName)
{
    SpriteSetBinding* binding = spriteSetPool().take(SpriteSetBinding{container, set});
    AttachedObject* record = newAttachedObject(typeIdOf(kSpriteSetBinding), std::move(recordName), binding);
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        auto* data = static_cast<SpriteSetBinding*>(self->data);
        removeReferral({ReferentKind::SpriteSet, data->set}, self);
        spriteSetPool().give(data);
        freeAttachedObject(self);
    });
    addReferral({ReferentKind::SpriteSet, set}, this, record);
    pushAttached(record);
}

void Sprite::bindActionList(const SharedPtr<ActionList>& list, std::string recordName)
{
    auto* owner = new SharedPtr<ActionList>(list);
    AttachedObject* record = newAttachedObject(typeIdOf(kActionListBinding), std::move(recordName), owner);
    record->setDetachedHook([](Sprite*, const AttachedObject* self) {
        delete static_cast<SharedPtr<ActionList>*>(self->data);
        freeAttachedObject(self);
    });
    pushAttached(record);
}

} // namespace kesto
