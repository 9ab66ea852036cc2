/*
 * Raises a set's busyCount on construction and lowers it at most once, however often release is
 * called.
 */
#include "scene/sprites/sprite_set_hold.h"

#include "core/event.h"
#include "scene/sprites/sprite_set.h"
#include "script/scene_events.h"

namespace kesto {

SpriteSetHold::SpriteSetHold(SpriteSet* set) : set_(set)
{
    if (!set_)
        return;
    ++set_->busyCount;
    Event<EventDestroyingSpriteSetArgListType>::connect(this, &SpriteSetHold::onDestroyingSpriteSet, connection_);
}

SpriteSetHold::~SpriteSetHold()
{
    release();
}

void SpriteSetHold::release()
{
    if (set_)
        --set_->busyCount;
    set_ = nullptr;
    if (connection_ != 0)
        Event<EventDestroyingSpriteSetArgListType>::disconnect(connection_);
    connection_ = 0;
}

void SpriteSetHold::onDestroyingSpriteSet(const EventDestroyingSpriteSetArgListType& args)
{
    // The set is going away, so its count is left alone; a later release finds null and only
    // disconnects.
    if (args.set == set_)
        set_ = nullptr;
}

} // namespace kesto
