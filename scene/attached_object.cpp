/*
 * Makes pooled records that tie a sprite to a bound sprite or a layer, and reads them back. A
 * record carries an untyped data pointer, and its type id tells what that points to, so
 * boundSpriteOf and layerOf compare the id before they cast. The two record makers install a
 * detached hook that returns the memory to the pools.
 */
#include "scene/attached_object.h"

#include "script/record_pool.h"

#include <utility>

namespace kesto {
namespace {

struct BoundSpriteData {
    SpriteContainer* container = nullptr;
    Sprite* sprite = nullptr;
};

RecordPool<AttachedObject>& recordPool()
{
    static RecordPool<AttachedObject> pool;
    return pool;
}

RecordPool<BoundSpriteData>& boundSpritePool()
{
    static RecordPool<BoundSpriteData> pool;
    return pool;
}

// Only equality of ids matters, so each kind takes its id when first used.
int boundSpriteTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

int layerBindingTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

} // namespace

AttachedObject::AttachedObject(int typeId, std::string name, void* data)
    : typeId(typeId), name(std::move(name)), data(data)
{
}

AttachedObject* newAttachedObject(int typeId, std::string name, void* data)
{
    return recordPool().take(typeId, std::move(name), data);
}

void freeAttachedObject(const AttachedObject* record)
{
    // The pool takes a mutable pointer, while the hooks receive the record as const.
    recordPool().give(const_cast<AttachedObject*>(record));
}

int newAttachmentTypeId()
{
    static int lastId = 0;
    // Ids start at 1, so 0 is not given to a kind.
    return ++lastId;
}

AttachedObject* newBoundSpriteRecord(SpriteContainer* container, Sprite* sprite, std::string name)
{
    BoundSpriteData* data = boundSpritePool().take(BoundSpriteData{container, sprite});
    AttachedObject* record = newAttachedObject(boundSpriteTypeId(), std::move(name), data);
    record->setDetachedHook([](Sprite*, const AttachedObject* detached) {
        // The data goes back first, because its pointer is read from the record, which must not be
        // used once it is freed.
        boundSpritePool().give(static_cast<BoundSpriteData*>(detached->data));
        freeAttachedObject(detached);
    });
    return record;
}

AttachedObject* newLayerBindingRecord(SpriteContainer* container, std::string name)
{
    AttachedObject* record = newAttachedObject(layerBindingTypeId(), std::move(name), container);
    // The data is the container pointer itself, not a pooled block, so only the record is given
    // back and the container is left alone.
    record->setDetachedHook([](Sprite*, const AttachedObject* detached) { freeAttachedObject(detached); });
    return record;
}

// On a null record or one of another kind, outContainer is left unwritten, so callers should test
// the result before they read it.
Sprite* boundSpriteOf(const AttachedObject* record, SpriteContainer** outContainer)
{
    if (!record || record->typeId != boundSpriteTypeId())
        return nullptr;
    auto* data = static_cast<BoundSpriteData*>(record->data);
    if (outContainer)
        *outContainer = data->container;
    return data->sprite;
}

SpriteContainer* layerOf(const AttachedObject* record)
{
    if (!record || record->typeId != layerBindingTypeId())
        return nullptr;
    return static_cast<SpriteContainer*>(record->data);
}

} // namespace kesto
