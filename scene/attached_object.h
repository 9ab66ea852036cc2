#pragma once

#include <functional>
#include <string>

namespace kesto {

class Sprite;
class SpriteContainer;

// A named record hung on a sprite. Its kind is told apart by the type id and
// decides what the data points to; the kind's detached hook releases the data
// and gives the record back to its pool when the record leaves the sprite.
struct AttachedObject {
    using DetachedHook = std::function<void(Sprite* host, const AttachedObject* record)>;

    AttachedObject(int typeId, std::string name, void* data);

    void setDetachedHook(DetachedHook hook) { detached = std::move(hook); }

    int typeId;
    std::string name;
    void* data;
    DetachedHook detached;
};

// A record from the pool, with no hook; freeAttachedObject gives it back.
AttachedObject* newAttachedObject(int typeId, std::string name, void* data);
void freeAttachedObject(const AttachedObject* record);

// Every attachment kind takes its own id from this one counter; the first is 1.
int newAttachmentTypeId();

// The records of the kinds the sprite itself provides, each releasing its
// data and itself when detached. A bound sprite is not owned.
AttachedObject* newBoundSpriteRecord(SpriteContainer* container, Sprite* sprite, std::string name);
AttachedObject* newLayerBindingRecord(SpriteContainer* container, std::string name);

// Typed views of a record, null for a record of another kind. The sprite view
// writes the container only for a bound sprite.
Sprite* boundSpriteOf(const AttachedObject* record, SpriteContainer** outContainer);
SpriteContainer* layerOf(const AttachedObject* record);

} // namespace kesto
