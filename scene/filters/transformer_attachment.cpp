/*
 * Hangs item transformers on sprites as attachment records and finds them again. Each record's
 * data points to a heap-allocated weak hold, made from the transformer list's own entry, and the
 * record's detached hook frees both. Lookups walk the records in order, recognise the kind by its
 * id and pass over holds whose transformer is gone.
 */
#include "scene/filters/transformer_attachment.h"

#include "core/shared_ptr.h"
#include "scene/filters/item_transformer.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"

#include <utility>

namespace kesto {
namespace {

int transformerTypeId()
{
    // Only equality of ids matters, so the kind takes its id when first used.
    static const int id = newAttachmentTypeId();
    return id;
}

using TransformerHold = SharedPtr<ItemTransformer>;

} // namespace

AttachedObject* attachTransformer(Sprite* sprite, ItemTransformer* transformer, std::string name)
{
    if (!sprite || !transformer)
        return nullptr;
    // The raw pointer is only compared here; the list's entry is needed because the weak hold is
    // made from it.
    for (const SharedPtr<ItemTransformer>& held : transformerList()) {
        if (held.get() != transformer)
            continue;
        auto* hold = new TransformerHold(held.weak());
        AttachedObject* record = newAttachedObject(transformerTypeId(), std::move(name), hold);
        // The hold goes first, because its address is read out of the record that is freed next.
        record->setDetachedHook([](Sprite*, const AttachedObject* self) {
            delete static_cast<TransformerHold*>(self->data);
            freeAttachedObject(self);
        });
        sprite->pushAttached(record);
        return record;
    }
    return nullptr;
}

ItemTransformer* attachedTransformer(const std::vector<AttachedObject*>& attached)
{
    for (const AttachedObject* record : attached) {
        if (record->typeId != transformerTypeId())
            continue;
        if (ItemTransformer* transformer = static_cast<TransformerHold*>(record->data)->get())
            return transformer;
    }
    return nullptr;
}

bool hasTransformation(const std::vector<AttachedObject*>& attached, Sprite* item)
{
    ItemTransformer* transformer = attachedTransformer(attached);
    TransformMatch match;
    return transformer && item && transformer->match(match, item);
}

} // namespace kesto
