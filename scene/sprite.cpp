#include "scene/sprite.h"

#include "scene/attached_object.h"

#include <algorithm>
#include <utility>

namespace kesto {

Sprite::~Sprite()
{
    // A hook may detach other records, so walk a copy and run only the hooks
    // of records that are still attached.
    std::vector<AttachedObject*> records = attached;
    for (AttachedObject* record : records) {
        auto at = std::find(attached.begin(), attached.end(), record);
        if (at == attached.end())
            continue;
        attached.erase(at);
        // The hook gives the record back to its pool, so it must not run
        // from inside the record.
        AttachedObject::DetachedHook hook = std::move(record->detached);
        if (hook)
            hook(this, record);
    }
}

int Sprite::kindId() const
{
    return 0;
}

void Sprite::keyTyped(int) {}

void Sprite::pushAttached(AttachedObject* record)
{
    attached.push_back(record);
}

AttachedObject* Sprite::findAttached(std::string_view recordName) const
{
    for (AttachedObject* record : attached)
        if (record->name == recordName)
            return record;
    return nullptr;
}

void Sprite::bindSprite(SpriteContainer* container, Sprite* sprite, std::string recordName)
{
    pushAttached(newBoundSpriteRecord(container, sprite, std::move(recordName)));
}

void Sprite::bindLayer(SpriteContainer* container, std::string recordName)
{
    pushAttached(newLayerBindingRecord(container, std::move(recordName)));
}

} // namespace kesto
