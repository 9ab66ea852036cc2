#include "particles/emitter_instance.h"

#include "scene/sprites/attached_object.h"

namespace kesto {

int emitterInstanceTypeId()
{
    // Only equality of ids matters, so the kind takes its id when first used.
    static const int id = newAttachmentTypeId();
    return id;
}

EmitterInstance* emitterInstanceOf(const AttachedObject* record)
{
    if (!record || record->typeId != emitterInstanceTypeId())
        return nullptr;
    return static_cast<EmitterInstance*>(record->data);
}

} // namespace kesto
