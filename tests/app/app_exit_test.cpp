/*
 * Drives exit requests through a headless application, frame by frame, and checks when they turn
 * into a quit. A request made by the user runs the exit request list if one is set; otherwise the
 * exit event is posted and takes effect in a later frame. A running profile save or a suspension
 * holds the request back until it ends.
 */
#include "app/app.h"
#include "app/exit.h"
#include "core/app_events.h"
#include "core/app_lifetime.h"
#include "core/event.h"
#include "platform/compat/testing.h"
#include "scene/input/system_cursor.h"
#include "script/global_handler_list.h"
#include "script/scene_events.h"
#include "state/profile_manager.h"
#include "tests/support/headless_app.h"
#include "tests/support/test_actions.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

class AppExitTest : public ::testing::Test {
protected:
    AppExitTest() { app.boot(); }
    test::HeadlessApp app;
    int exitRequestRuns = 0;
};

TEST_F(AppExitTest, ExitNotMadeByTheUserNeverRunsTheExitRequestList)
{
    setExitRequestActions(false, test::countingList(&exitRequestRuns));
    App::requestExit(false);
    EXPECT_FALSE(isQuitRequested()) << "the exit event is posted, not fired";
    EXPECT_TRUE(app.runUntilQuit(1));
    EXPECT_EQ(exitRequestRuns, 0);
    EXPECT_TRUE(App::isExiting());
}

TEST_F(AppExitTest, ExitMadeByTheUserRunsTheExitRequestListInstead)
{
    setExitRequestActions(false, test::countingList(&exitRequestRuns));
    App::requestExit(true);
    // The list runs inside requestExit() and uses the request up, so the frames that follow bring
    // no quit.
    EXPECT_EQ(exitRequestRuns, 1);
    EXPECT_FALSE(app.runUntilQuit(5));
}

TEST_F(AppExitTest, RequestWaitsWhileProfilesAreSaved)
{
    // Deferred file access keeps the save going over several frames, which leaves time to make the
    // request in the middle of it.
    compat::setFileIoMode(compat::FileIoMode::Deferred, 8);
    ASSERT_TRUE(ProfileManager::saveProfiles());
    App::requestExit(true);
    EXPECT_FALSE(app.runUntilQuit(5));
    ASSERT_TRUE(ProfileManager::saving);
    // The limit of 20 frames keeps a save that doesn't finish from hanging the test.
    for (int frame = 0; frame < 20 && ProfileManager::saving; ++frame)
        app.frame();
    ASSERT_FALSE(ProfileManager::saving);
    EXPECT_FALSE(isQuitRequested()) << "the tick that ends the save re-issues the request, which posts";
    app.frame();
    EXPECT_TRUE(isQuitRequested());
}

TEST_F(AppExitTest, SuspendedRequestGoesThroughOnceTheListIsReplaced)
{
    App::setExitSuspended(true);
    App::requestExit(true);
    EXPECT_FALSE(app.runUntilQuit(3));
    // Setting the list, even to an empty one, lifts the suspension. With no list left to run, the
    // held request goes on to quit.
    setExitRequestActions(false, SharedPtr<ActionList>());
    EXPECT_FALSE(App::isExitSuspended());
    EXPECT_TRUE(app.runUntilQuit(2));
}

TEST_F(AppExitTest, BeginExitEndsTheScreenAndStopsTheTick)
{
    int transitions = 0;
    // Connected before the request, since the transition is fired while the exit is carried out.
    Event<EventLayerTransitionArgListType>::connect([&](const EventLayerTransitionArgListType&) { ++transitions; });
    App::requestExit(false);
    ASSERT_TRUE(app.runUntilQuit(1));
    EXPECT_EQ(transitions, 1);

    int runs = 0;
    setHelpActions(true, test::countingList(&runs));
    int shutdowns = 0;
    Event<EventShutdownArgListType>::connect([&](const EventShutdownArgListType&) { ++shutdowns; });
    app.shutdown();
    EXPECT_EQ(shutdowns, 1);
    EXPECT_EQ(App::gameClock(), nullptr);
    EXPECT_TRUE(App::isSystemCursorShown());
}

} // namespace
} // namespace kesto
