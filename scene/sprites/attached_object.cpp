/*
 * Supplies attached records from one shared pool and hands out attachment type ids.
 */
#include "scene/sprites/attached_object.h"

#include "script/record_pool.h"

#include <utility>

namespace kesto {
namespace {

RecordPool<AttachedObject>& recordPool()
{
    static RecordPool<AttachedObject> pool;
    return pool;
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
    // Detached hooks receive their record as const, while the pool takes it back as mutable.
    recordPool().give(const_cast<AttachedObject*>(record));
}

int newAttachmentTypeId()
{
    static int lastId = 0;
    // Incremented before it is returned, so no kind gets 0.
    return ++lastId;
}

} // namespace kesto
