/*
 * Turns script elements into actions of the plane game. Each constructor reads its element once;
 * each run resolves the sprite it needs in the running context and finishes within the call, so
 * there is nothing left to cancel. All but the crash status act by sending one event: picks, label
 * quadrants and plane updates are fired at once, while spawns and the landing total are posted.
 * The crash status writes straight into a string sprite instead.
 */
#include "screen_items/plane_actions.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/plane_events.h"
#include "script/action_registry.h"

#include <climits>
#include <cmath>

namespace kesto {
namespace actions {

SelectPlane::SelectPlane(const XmlElement* element)
    : sprite(element->readText("sprite")), deselectAll(getBoolAttribute(element, "deselect_all", false)),
      layer(element->readText("layer"))
{
}

int SelectPlane::run(Context* context, void**)
{
    // With deselectAll the sprite name is not even looked up; a lookup that yields null sends the
    // same event and so deselects too.
    Sprite* picked = deselectAll ? nullptr : sprite.resolve(*context);
    fireEvent<EventPlaneSpriteSelectedArgListType>(picked);
    return kActionDone;
}

// A heading that is not a number asks for a random one, as an absent one does.
SpawnPlane::SpawnPlane(const XmlElement* element) : marker(element->readText("marker"))
{
    if (element->findAttribute("heading")) {
        element->readFloat("heading", heading, -1.0f);
        if (!std::isfinite(heading))
            heading = -1.0f;
    }
}

int SpawnPlane::run(Context* context, void**)
{
    postEvent<EventSpawnPlaneArgListType>(marker.resolve(*context), heading);
    return kActionDone;
}

SetTotalPlanes::SetTotalPlanes(const XmlElement* element)
{
    element->readUnsigned("amount", amount, 0);
}

int SetTotalPlanes::run(Context*, void**)
{
    postEvent<EventSetTotalPlanesArgListType>(amount);
    return kActionDone;
}

SetPlaneQuadrant::SetPlaneQuadrant(const XmlElement* element)
{
    std::uint32_t counted = 0;
    if (element->findAttribute("quadrant")) {
        // A count of 3 becomes 2, and 0 becomes -1, the value an absent attribute leaves. Counts
        // above INT_MAX are caught before the cast, which could not hold them.
        element->readUnsigned("quadrant", counted, 0);
        // Counted from 1; a count past the int range stands like the last.
        quadrant = counted > static_cast<std::uint32_t>(INT_MAX) ? -1 : static_cast<int>(counted) - 1;
    }
}

int SetPlaneQuadrant::run(Context*, void**)
{
    fireEvent<EventSetPlaneQuadrantArgListType>(quadrant);
    return kActionDone;
}

UpdatePlane::UpdatePlane(const XmlElement* element) : layer(element->readText("layer")) {}

int UpdatePlane::run(Context* context, void**)
{
    fireEvent<EventUpdatePlaneArgListType>(context->container);
    return kActionDone;
}

SetCrashStatus::SetCrashStatus(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId())
{
}

int SetCrashStatus::run(Context* context, void**)
{
    // A missing sprite, or one of another kind, ends the action as done with nothing changed.
    auto* text = dynamic_cast<StringSprite*>(string.resolveTyped(*context));
    if (!text)
        return kActionDone;
    text->prefix.clear();
    text->prefixKey.clear();
    // The status is copied at the moment of the run; a later crash shows only when the action runs
    // again.
    text->suffix = screenItems::planeCrashStatusText();
    text->suffixKey.clear();
    text->showEntryText = false;
    text->dirty = true;
    return kActionDone;
}

} // namespace actions

void registerPlaneActions()
{
    registerAction("select_plane", createFromElement<actions::SelectPlane>);
    registerAction("spawn_plane", createFromElement<actions::SpawnPlane>);
    registerAction("set_total_planes", createFromElement<actions::SetTotalPlanes>);
    registerAction("set_plane_quadrant", createFromElement<actions::SetPlaneQuadrant>);
    registerAction("update_plane", createFromElement<actions::UpdatePlane>);
    registerAction("set_crash_status", createFromElement<actions::SetCrashStatus>);
}

} // namespace kesto
