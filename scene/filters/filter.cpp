/*
 * Keeps the table of filter creators by keyword and hangs the filters they build on sprites. A
 * keyword must be registered before attachFilter can find it. The filter itself is reached only
 * through the hooks of its attachment record, which forward the sprite's refresh and draw steps to
 * the virtual methods. The record's detached hook ends the life of both.
 */
#include "scene/filters/filter.h"

#include "core/registration_manifest.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"

#include <utility>

namespace kesto {
namespace {

int filterTypeId()
{
    // Only equality of ids matters, so the kind takes its id when first used.
    static const int id = newAttachmentTypeId();
    return id;
}

} // namespace

void Filter::preDraw(Sprite*, const AttachedObject*, bool) {}

void Filter::adjustDrawData(Sprite*, const AttachedObject*, SpriteDrawData&, bool) {}

void Filter::afterDraw(Sprite*, const AttachedObject*) {}

void Filter::refresh(Sprite*, const AttachedObject*) {}

std::map<std::string, FilterCreator, std::less<>>& filterRegistry()
{
    // A local static exists from the first call on, so registration can't come too early. The
    // transparent comparison lets a string_view be looked up without building a string.
    static std::map<std::string, FilterCreator, std::less<>> registry;
    return registry;
}

int registerFilter(const std::string& keyword, FilterCreator creator)
{
    filterRegistry()[keyword] = creator;
    recordRegistration("filter", keyword);
    // Replacing a keyword leaves this count unchanged.
    return static_cast<int>(filterRegistry().size());
}

AttachedObject* attachFilter(Sprite* sprite, std::string_view keyword, const XmlElement* element,
                             const Context& context, std::string name)
{
    auto entry = filterRegistry().find(keyword);
    if (!sprite || !element || entry == filterRegistry().end() || !entry->second)
        return nullptr;
    Filter* filter = entry->second(context, element);
    if (!filter)
        return nullptr;
    AttachedObject* record = newAttachedObject(filterTypeId(), std::move(name), nullptr);
    // The hooks capture the bare filter pointer, so the filter has to live as long as its record
    // can be called.
    record->setRefreshHook(
        [filter](Sprite* host, const AttachedObject* self) { filter->refresh(host, self); });
    record->setPreDrawHook(
        [filter](Sprite* host, const AttachedObject* self, bool drawing) { filter->preDraw(host, self, drawing); });
    record->setAdjustDrawDataHook(
        [filter](Sprite* host, const AttachedObject* self, SpriteDrawData& data, bool drawing) {
            filter->adjustDrawData(host, self, data, drawing);
        });
    record->setAfterDrawHook([filter](Sprite* host, const AttachedObject* self) { filter->afterDraw(host, self); });
    record->setDetachedHook([filter](Sprite*, const AttachedObject* self) {
        freeAttachedObject(self);
        delete filter;
    });
    // Pushed last, so that the sprite never holds a record whose hooks are still unset.
    sprite->pushAttached(record);
    return record;
}

} // namespace kesto
