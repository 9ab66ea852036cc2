/*
 * Sets up the gesture recognisers as a group and ties their shared data to program events.
 * Registration runs each recogniser's own function, most of which come back here to get ids for
 * their names. The configuration event refreshes the click limits, and the shutdown event drops
 * the data-defined gestures.
 */
#include "scene/input/gesture_recognizers.h"

#include "core/app_events.h"
#include "core/config_events.h"
#include "core/registration_manifest.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "scene/input/gesture_circle.h"
#include "scene/input/gesture_click_hold.h"
#include "scene/input/gesture_reversals.h"
#include "scene/input/gesture_sequence.h"
#include "scene/input/gesture_settings.h"
#include "scene/input/gesture_sweep.h"
#include "scene/input/gesture_swipe_drag.h"
#include "scene/input/pointer_events.h"

namespace kesto {
namespace {

void onLoadGestureConfig(const EventLoadSysConfigArgListType& args)
{
    // Without a root or a "gestures" section the limits keep the values they had.
    if (const XmlElement* section = args.root ? args.root->findChild("gestures") : nullptr)
        readClickGestureSettings(*section);
}

// Pointers still hold recognisers of the definitions; they never look at them
// again once the program is shutting down.
void onGestureShutdown(const EventShutdownArgListType&)
{
    gestureSequences().clear();
}

} // namespace

void registerGestureRecognizers()
{
    // Reordering these calls shifts the ids that the names receive.
    registerCircleRecognizer();
    registerClickHoldRecognizer();
    registerGestureSequenceRecognizer();
    registerSideSideInfinityRecognizer();
    registerSweepRecognizer();
    registerSwipeDragRecognizer();
    registerUpDownFigure8Recognizer();
}

int registerRecognizerGesture(const char* name)
{
    recordRegistration("gesture", name);
    return registerGestureName(name);
}

void connectGestureRecognizerHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadGestureConfig);
    connectForProcess<EventShutdownArgListType>(onGestureShutdown);
}

} // namespace kesto
