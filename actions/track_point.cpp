// A sprite kept on an attach point of a flipbook sprite.

#include "actions/character_actions.h"

#include "core/xml_element.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/flipbook.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"
#include "script/context.h"

namespace kesto::actions {
namespace {

using TrackData = TrackPoint::TrackData;

void releaseTrackData(Sprite*, const AttachedObject* record)
{
    // The record carries its data as an untyped pointer, so the cast must name the type that run
    // allocated. The data is deleted first because its pointer is read from the record.
    delete static_cast<TrackData*>(record->data);
    freeAttachedObject(record);
}

// Whether the record still has everything it tracks; the index follows a
// flipbook the target has switched to.
bool keepsTracking(TrackData& data)
{
    if (!data.target || !data.targetContainer || !data.spriteContainer)
        return false;
    auto* target = static_cast<FlipbookSprite*>(data.target.get());
    // A page index of -1 means that no attach point was named, so a change of flipbook does not
    // matter. Otherwise the index belongs to one flipbook and holds as long as the target still
    // shows that one.
    if (data.pageIndex == -1 || target->flipbook == data.flipbook)
        return true;
    data.flipbook = target->flipbook;
    // The same point name may sit at another index in the new flipbook. A flipbook without it, or
    // no flipbook at all, gives a negative index and ends the tracking.
    data.pageIndex = data.flipbook ? data.flipbook->findAttachPoint(data.attachPoint) : -3;
    return data.pageIndex >= 0;
}

void refreshTrackedPoint(Sprite* host, const AttachedObject* record)
{
    auto& data = *static_cast<TrackData*>(record->data);
    if (!keepsTracking(data)) {
        // releaseTrackData is the record's detached hook, so neither data nor record may be used
        // after this call.
        host->detach(const_cast<AttachedObject*>(record));
        return;
    }
    auto* target = static_cast<FlipbookSprite*>(data.target.get());
    // The target steps first, so that the point is where it is drawn this
    // tick.
    target->update();
    float point[2] = {0.0f, 0.0f};
    // Without a named point the target's own origin (0, 0) is followed. When the current frame has
    // no such point, the host stays where it was last put.
    if (data.pageIndex != -1 && !target->getFramePoint(data.pageIndex, point[0], point[1]))
        return;
    target->localToWorld(point);
    host->location = convertPoint(data.targetContainer, KestoPoint{point[0], point[1]}, data.spriteContainer);
}

} // namespace

TrackPoint::TrackPoint(const XmlElement* element)
    : sprite(element->readText("sprite")), target(element->readText("target"), FlipbookSprite::registeredKindId()),
      attachPoint(element->readText("attach_point")), name(element->readText("name"))
{
}

int TrackPoint::attachmentTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

int TrackPoint::run(Context* context, void**)
{
    SpriteContainer* spriteContainer = nullptr;
    Sprite* tracker = sprite.resolve(*context, &spriteContainer);
    SpriteContainer* targetContainer = nullptr;
    Sprite* shown = target.resolveTyped(*context, &targetContainer);
    // The exact kind check is what makes the static casts to FlipbookSprite valid, here and in the
    // hooks.
    if (!tracker || !shown || shown->kindId() != FlipbookSprite::registeredKindId())
        return kActionDone;
    auto* followed = static_cast<FlipbookSprite*>(shown);
    int pageIndex = -1;
    std::string pointName;
    if (!attachPoint.isEmpty()) {
        pointName = attachPoint.evaluate(*context);
        pageIndex = followed->flipbook ? followed->flipbook->findAttachPoint(pointName) : -3;
        if (pageIndex < 0)
            return kActionDone;
    }
    // The action itself is complete at once; the following goes on in the refresh hook, and the
    // data belongs to the record from here on.
    auto* data = new TrackData{targetContainer, spriteContainer, followed, pointName, pageIndex, followed->flipbook};
    AttachedObject* record = newAttachedObject(attachmentTypeId(), name.evaluate(*context), data);
    record->setRefreshHook(refreshTrackedPoint);
    record->setDetachedHook(releaseTrackData);
    tracker->pushAttached(record);
    return kActionDone;
}

} // namespace kesto::actions
