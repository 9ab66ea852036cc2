/*
 * Registers the gesture names group by group, each one both as a gesture and in the registration
 * manifest. Ids follow the order of the calls: circle takes 8, any, click and hold 9 to 11, and
 * figure8 ends at 25, so a name inserted earlier shifts all that follow it.
 */
#include "scene/gesture_recognizers.h"

#include "core/registration_manifest.h"
#include "scene/pointer_events.h"

#include <initializer_list>

namespace kesto {
namespace {

void registerGestures(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        registerGestureName(name);
        recordRegistration("gesture", name);
    }
}

} // namespace

// Each group is the names one recogniser fires, in the recognisers' order.
void registerGestureRecognizers()
{
    registerGestures({"circle"});
    registerGestures({"any", "click", "hold"});
    registerGestures({"side_side", "infinity"});
    registerGestures({"sweep_left", "sweep_right"});
    registerGestures({"swipe_down", "swipe_left", "swipe_right", "swipe_up", "drag_down", "drag_left", "drag_right",
                      "drag_up"});
    registerGestures({"up_down", "figure8"});
}

} // namespace kesto
