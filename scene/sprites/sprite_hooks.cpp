#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "script/watched.h"

#include <algorithm>
#include <vector>

namespace kesto {
namespace {

bool isAttached(const Sprite* host, const AttachedObject* record)
{
    return std::find(host->attached.begin(), host->attached.end(), record) != host->attached.end();
}

// A hook may detach its own or any other record, so the walk goes over a copy
// of the list and skips records that have left it meanwhile. The hook is
// copied before it runs, since detaching frees the record that holds it. A
// hook's action list may even destroy the host, which ends the walk.
template <class Hook, class Call>
void forEachAttached(Sprite* host, Hook AttachedObject::*slot, Call call)
{
    if (host->attached.empty())
        return;
    std::vector<AttachedObject*> records = host->attached;
    Watched<Sprite> alive(host);
    for (AttachedObject* record : records) {
        if (!alive)
            return;
        if (!isAttached(host, record) || !(record->*slot))
            continue;
        Hook hook = record->*slot;
        call(hook, record);
    }
}

} // namespace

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

bool Sprite::renameAttached(std::string_view oldName, std::string newName)
{
    AttachedObject* record = findAttached(oldName);
    if (!record)
        return false;
    record->name = std::move(newName);
    return true;
}

bool Sprite::detach(AttachedObject* record)
{
    auto at = std::find(attached.begin(), attached.end(), record);
    if (at == attached.end())
        return false;
    attached.erase(at);
    // The hook gives the record back to its pool, so it must not run from
    // inside the record.
    AttachedObject::DetachedHook hook = std::move(record->detached);
    if (hook)
        hook(this, record);
    return true;
}

bool Sprite::detachNamed(std::string_view recordName)
{
    AttachedObject* record = findAttached(recordName);
    return record && detach(record);
}

void Sprite::refreshAttached()
{
    forEachAttached(this, &AttachedObject::refresh,
                    [this](const AttachedObject::RefreshHook& hook, AttachedObject* record) { hook(this, record); });
}

void Sprite::runPreDrawHooks(bool onScreen)
{
    forEachAttached(this, &AttachedObject::preDraw,
                    [this, onScreen](const AttachedObject::PreDrawHook& hook, AttachedObject* record) {
                        hook(this, record, onScreen);
                    });
}

void Sprite::runAdjustDrawDataHooks(SpriteDrawData& data, bool onScreen)
{
    forEachAttached(this, &AttachedObject::adjustDrawData,
                    [this, &data, onScreen](const AttachedObject::AdjustDrawDataHook& hook, AttachedObject* record) {
                        hook(this, record, data, onScreen);
                    });
}

void Sprite::runPostDrawHooks(SpriteDrawData& data)
{
    forEachAttached(this, &AttachedObject::postDraw,
                    [this, &data](const AttachedObject::PostDrawHook& hook, AttachedObject* record) {
                        hook(this, record, data);
                    });
}

void Sprite::runAfterDrawHooks()
{
    forEachAttached(this, &AttachedObject::afterDraw,
                    [this](const AttachedObject::AfterDrawHook& hook, AttachedObject* record) { hook(this, record); });
}

bool Sprite::runHitHooks(bool postHit, std::string_view cursorModeName, const float world[2], PickResult& result,
                         Sprite* excluded, IntPoint& grabOffset)
{
    if (attached.empty())
        return false;
    AttachedObject::HitHook AttachedObject::*slot = postHit ? &AttachedObject::postHit : &AttachedObject::preHit;
    std::vector<AttachedObject*> records = attached;
    for (auto at = records.rbegin(); at != records.rend(); ++at) {
        AttachedObject* record = *at;
        if (!isAttached(this, record) || !(record->*slot))
            continue;
        AttachedObject::HitHook hook = record->*slot;
        if (hook(this, record, cursorModeName, world, result, excluded, grabOffset))
            return true;
    }
    return false;
}

} // namespace kesto
