#include "scene/filters/snap_grid.h"

#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"

namespace kesto {

int SnapGrid::typeId()
{
    // Only equality of ids matters, so the kind takes its id when first used.
    static const int id = newAttachmentTypeId();
    return id;
}

SnapGrid* SnapGrid::fromSprite(const Sprite* host)
{
    if (!host)
        return nullptr;
    for (const AttachedObject* record : host->attached)
        if (record->typeId == typeId())
            return static_cast<SnapGrid*>(record->data);
    return nullptr;
}

} // namespace kesto
