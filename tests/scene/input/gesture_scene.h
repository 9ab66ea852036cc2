#pragma once

#include "core/clock.h"
#include "core/startup_hooks.h"
#include "core/view_layout.h"
#include "platform/compat/testing.h"
#include "scene/input/action_set.h"
#include "scene/input/action_set_tracker.h"
#include "scene/input/gesture_recognizers.h"
#include "scene/input/pointer.h"
#include "scene/input/pointer_events.h"
#include "script/context.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <initializer_list>
#include <string>

namespace kesto::test {

// The mouse pointer over an empty scene, with the recognisers registered, on
// virtual time. What the recognisers fire reaches the global tracker, which
// records every gesture that no other tracker takes.
class GestureSceneTest : public SceneTest {
protected:
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 3;

    GestureSceneTest()
    {
        registerTestActions();
        registerGestureRecognizers();
        viewLayout().letterbox = {0, 400, 0, 400};
        // Trackers start entries at the global time, which must not be 0.
        compat::useVirtualTime(1000);
        updateGlobalTime();
        advance(16);
        mouse = createPointer("mouse");
        markLog().clear();
    }
    ~GestureSceneTest() override { destroyAllPointers(); }

    static void advance(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }

    // What was fired of the gesture; null when nothing was.
    static const GestureStats* statsOf(const char* name)
    {
        const auto& stats = globalPointerTracker().stats();
        auto found = stats.find(gestureIdByName(name));
        return found == stats.end() ? nullptr : &found->second;
    }
    // The sum of the counts the gesture was fired with.
    static int countOf(const char* name)
    {
        const GestureStats* stats = statsOf(name);
        return stats ? stats->count : 0;
    }
    static float widthOf(const char* name)
    {
        const GestureStats* stats = statsOf(name);
        return stats ? stats->lastWidth : -1.0f;
    }

    // The global pointer action set marks each gesture pattern as it comes,
    // in every cursor mode.
    static void markGestures(std::initializer_list<const char*> patterns)
    {
        std::string text = "<set>";
        for (const char* pattern : patterns)
            text += std::string("<e gesture=\"") + pattern + "\" cursor_mode=\"any\"><test_mark tag=\"" + pattern +
                    "\"/></e>";
        ParsedDocument document(text + "</set>");
        Context context;
        setGlobalPointerActionSet(ActionSet::create(document.get(), &context));
        globalPointerTracker().update();
    }

    Pointer* mouse = nullptr;
};

} // namespace kesto::test
