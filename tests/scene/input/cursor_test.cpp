// Cursor documents, the cursor cache and a pointer's cursor slots.

#include "core/app_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "script/scene_events.h"
#include "tests/scene/input/cursor_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

using test::CursorImage;

// Writes small cursor documents to disk and checks what loading, caching and a pointer's slots
// make of them. A test asks getCursor for a name, which gives a shared cursor still waiting for
// its document, and steps it with loadStep until its image is ready. PointerCursor then takes
// cursors by name into its base, temporary and pickup slots, keeping an unfinished one pending
// until an update finds it loaded. The cache map does not own its cursors, so a test that needs
// one to stay loaded must hold a SharedPtr to it, and many locals here exist for that reason.
class CursorTest : public test::CursorSceneTest {};

TEST_F(CursorTest, ADocumentGivesTheAnchorTheSpaceAndAnImageOfTheKindItsFirstChildNames)
{
    // The height is the largest unsigned 32-bit value, so a signed parse would clip it or turn it
    // negative. The second child must not replace the first. The x of 5 shows that the loader does
    // not place the image from the child's attributes: the location stays 0 because the test kind
    // does not read them.
    writeCursor("hand", R"(<cursor anchorX="-3" anchorY="7" layer_width="800" layer_height="4294967295">
  <cursor_image x="5"/>
  <other/>
</cursor>)");
    SharedPtr<Cursor> hand = getCursor("hand");
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->loading);
    EXPECT_TRUE(hand->fromFile);
    EXPECT_EQ(hand->sprite, nullptr) << "nothing is read before the first step";
    ASSERT_TRUE(loadFully(*hand));
    EXPECT_FALSE(hand->loading);
    EXPECT_EQ(hand->anchorX, -3);
    EXPECT_EQ(hand->anchorY, 7);
    EXPECT_EQ(hand->layerWidth, 800u);
    EXPECT_EQ(hand->layerHeight, 4294967295u);
    CursorImage* image = imageOf(hand);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name, "hand");
    EXPECT_EQ(image->folder, "cursors");
    EXPECT_EQ(image->location.x, 0.0f) << "the kind reads its own element";
}

// Readiness is asked of the image on each loadStep and not remembered from the first success, so a
// cursor that had finished can report loading again.
TEST_F(CursorTest, ACursorIsReadyOnlyOnceItsImageHasLoaded)
{
    writeImageCursor("busy");
    SharedPtr<Cursor> busy = loadedCursor("busy");
    CursorImage* image = imageOf(busy);
    ASSERT_NE(image, nullptr);
    image->stillLoading = true;
    EXPECT_TRUE(busy->loadStep());
    // updateCursors reaches this cursor through the cache, by its name, and has to skip it without
    // removing it, since the same call steps it once the image is ready.
    updateCursors();
    EXPECT_EQ(image->updates, 0) << "an image still loading does not step";
    image->stillLoading = false;
    EXPECT_FALSE(busy->loadStep());
    updateCursors();
    EXPECT_EQ(image->updates, 1);
}

// The sprite attribute names a container and a sprite in it, parted by a colon. The scene sprite
// must exist before the cursor loads, because the path is looked up then and the result is a copy
// that the cursor holds apart from the original.
TEST_F(CursorTest, ASpritePathCopiesASceneSpriteAsTheImage)
{
    SpriteContainer* room = push("room");
    test::TestSprite* lamp = addSprite(room, "lamp");
    // An unusual scale marks the sprite, so finding 2.5 on the cursor's image proves that the
    // lamp's values were copied and not just a new sprite made.
    lamp->baseScale = 2.5f;
    writeCursor("lamp_cursor", R"(<cursor sprite="room:lamp" anchorX="2"><cursor_image/></cursor>)");
    // The child would give a valid image, yet it is no fallback: once a path is given, failing to
    // find its sprite ends with a null image.
    writeCursor("nowhere", R"(<cursor sprite="room:missing"><cursor_image/></cursor>)");

    SharedPtr<Cursor> copied = loadedCursor("lamp_cursor");
    ASSERT_NE(copied->sprite, nullptr);
    EXPECT_NE(copied->sprite, lamp);
    EXPECT_EQ(dynamic_cast<CursorImage*>(copied->sprite), nullptr) << "the path wins over the child";
    EXPECT_EQ(copied->sprite->baseScale, 2.5f);
    EXPECT_EQ(copied->anchorX, 2);

    SharedPtr<Cursor> unresolved = loadedCursor("nowhere");
    EXPECT_EQ(unresolved->sprite, nullptr) << "a path to nothing leaves the cursor without an image";
}

// A document may hold no child, name an unregistered kind, be malformed or not exist at all; no
// file is written for "missing". Each must still finish loading, so code that uses a loaded cursor
// has to allow for a null sprite.
TEST_F(CursorTest, DocumentsWithoutAnImageLeaveTheCursorWithoutOne)
{
    writeCursor("empty", "<cursor/>");
    writeCursor("unknown", "<cursor><no_such_kind/></cursor>");
    folder.write("kesto_win/cursors/broken.kcu", test::scrambledDocument("<cursor><"));
    for (const char* name : {"empty", "unknown", "broken", "missing"}) {
        SharedPtr<Cursor> cursor = loadedCursor(name);
        EXPECT_EQ(cursor->sprite, nullptr) << name;
        EXPECT_FALSE(cursor->loading) << name << ": a failed document is not polled again";
    }
}

// Two requests for one live name give the same object. The map entry lasts exactly as long as the
// owners do: with two owners the count stays 1 after the first reset and falls to 0 after the
// second.
TEST_F(CursorTest, TheCacheSharesLiveCursorsByNameWithoutKeepingThemAlive)
{
    writeImageCursor("hand");
    SharedPtr<Cursor> first = getCursor("hand");
    SharedPtr<Cursor> second = getCursor("hand");
    EXPECT_EQ(first, second);
    EXPECT_FALSE(getCursor("")) << "no document has an empty name";
    ASSERT_TRUE(loadFully(*first));
    EXPECT_EQ(findCursorSprite("hand"), first->sprite);
    EXPECT_EQ(findCursorSprite("other"), nullptr);

    first.reset();
    EXPECT_EQ(cursorNameMap().count("hand"), 1u) << "another owner keeps it";
    second.reset();
    EXPECT_EQ(cursorNameMap().count("hand"), 0u);
    SharedPtr<Cursor> fresh = getCursor("hand");
    EXPECT_TRUE(fresh->loading) << "a new cursor requests its document again";
}

TEST_F(CursorTest, ACursorDyingWhileItsDocumentIsPendingCancelsTheRequest)
{
    writeImageCursor("hand");
    // The temporary is the only owner, so the reset destroys the cursor before any loadStep has
    // run and its request is still open. The next getCursor must then start a request of its own
    // under the same name.
    getCursor("hand").reset();
    SharedPtr<Cursor> again = getCursor("hand");
    EXPECT_TRUE(again->loading) << "the cancelled request does not stand in the way";
    EXPECT_TRUE(loadFully(*again));
    EXPECT_NE(again->sprite, nullptr);
}

// No SharedPtr is kept here, so an entry in the name map shows that the cursor cache itself still
// owns the cursor.
TEST_F(CursorTest, CachedCursorsLiveUntilTheNextLayerTransitionLockedOnesUntilShutdown)
{
    // The two events fired below reach the cache through these hooks; the test disconnects them at
    // its end so that they do not outlive it.
    connectCursorHooks();
    writeImageCursor("kept");
    writeImageCursor("locked");
    writeImageCursor("promoted");
    cacheCursor("kept", false);
    // The two orders are tried on purpose: lock then no lock, and no lock then lock. Both must end
    // locked, because a lock can be gained by a later call but not lost. Repeated names share an
    // entry and the empty name adds none, so six calls leave three cursors.
    cacheCursor("locked", true);
    cacheCursor("locked", false);
    cacheCursor("promoted", false);
    cacheCursor("promoted", true);
    cacheCursor("", true);
    EXPECT_EQ(cursorNameMap().size(), 3u);

    fireEvent<EventLayerTransitionArgListType>();
    EXPECT_EQ(cursorNameMap().count("kept"), 0u) << "cached without a lock: gone at the transition";
    EXPECT_EQ(cursorNameMap().count("locked"), 1u) << "caching it again without a lock keeps the lock";
    EXPECT_EQ(cursorNameMap().count("promoted"), 1u) << "a lock moves a cached cursor into the locked set";

    fireEvent<EventShutdownArgListType>();
    EXPECT_TRUE(cursorNameMap().empty());
    disconnectStartupHooks();
}

TEST_F(CursorTest, ADefaultCursorStillLoadingKeepsTheOldImageWhileTheModeNameIsTheNewOne)
{
    writeImageCursor("arrow");
    writeImageCursor("hand");
    // This owner keeps the loaded arrow in the cache, so the slot gets it with its image. The hand
    // is left unloaded to force the pending path.
    SharedPtr<Cursor> arrow = loadedCursor("arrow");
    PointerCursor cursor;
    EXPECT_EQ(cursor.modeName(), "");
    EXPECT_FALSE(cursor.hasImage());
    cursor.setDefaultCursor("arrow");
    EXPECT_EQ(cursor.baseCursor, arrow) << "a cursor with an image is shown at once";
    EXPECT_EQ(cursor.modeName(), "arrow");

    cursor.setDefaultCursor("hand");
    EXPECT_EQ(cursor.modeName(), "hand");
    EXPECT_EQ(cursor.baseCursor, arrow);
    EXPECT_TRUE(cursor.hasImage()) << "the old image is still shown";
    cursor.update();
    EXPECT_EQ(cursor.baseCursor, arrow) << "no image yet, nothing changes";
    // The pending slot shares the cached cursor, so finishing the load here makes its image
    // available without touching the base slot. The exchange is left to update, which keeps the
    // shown cursor steady between updates.
    ASSERT_TRUE(loadFully(*cursor.pendingBaseCursor));
    EXPECT_EQ(cursor.baseCursor, arrow) << "the image arrived, but the update has not run";
    cursor.update();
    EXPECT_EQ(cursor.baseCursor->name, "hand");
    EXPECT_FALSE(cursor.pendingBaseCursor);
}

// An empty name clears at once, with no pending stage. For the temporary slot it clears that slot
// alone; for the default it clears both, and the mode name goes back to empty.
TEST_F(CursorTest, NoCursorOfTheNameReleasesTheSlots)
{
    writeImageCursor("arrow");
    SharedPtr<Cursor> arrow = loadedCursor("arrow");
    PointerCursor cursor;
    cursor.setDefaultCursor("arrow");
    // One cached cursor may fill both slots at the same time, so clearing one must drop just that
    // slot's reference.
    cursor.setTempCursor("arrow");
    cursor.setTempCursor("");
    EXPECT_FALSE(cursor.tempCursor);
    EXPECT_EQ(cursor.baseCursor, arrow);
    cursor.setTempCursor("arrow");
    cursor.setDefaultCursor("");
    EXPECT_FALSE(cursor.baseCursor);
    EXPECT_FALSE(cursor.tempCursor);
    EXPECT_EQ(cursor.modeName(), "");
}

TEST_F(CursorTest, ATemporaryCursorCoversTheBaseOneAndWaitsForItsImageLikeIt)
{
    writeImageCursor("arrow");
    writeImageCursor("wait");
    writeImageCursor("busy");
    SharedPtr<Cursor> arrow = loadedCursor("arrow");
    SharedPtr<Cursor> wait = loadedCursor("wait");
    PointerCursor cursor;
    cursor.setDefaultCursor("arrow");
    cursor.setTempCursor("wait");
    EXPECT_EQ(cursor.tempCursor, wait);
    EXPECT_EQ(cursor.modeName(), "arrow") << "the mode is the base cursor's";

    // The busy cursor has not been loaded, so it goes to the pending slot while the earlier one
    // stays on show.
    cursor.setTempCursor("busy");
    EXPECT_EQ(cursor.tempCursor, wait) << "the shown temporary cursor stays while the new one loads";
    EXPECT_EQ(cursor.pendingTempCursor->name, "busy");
    ASSERT_TRUE(loadFully(*cursor.pendingTempCursor));
    cursor.update();
    EXPECT_EQ(cursor.tempCursor->name, "busy");

    // The arrow is already the base cursor, so the base does not change, but the call still clears
    // the temporary slot.
    cursor.setDefaultCursor("arrow");
    EXPECT_FALSE(cursor.tempCursor) << "a base cursor shown at once ends the temporary one";
}

TEST_F(CursorTest, AModeCursorIsACopyOfTheSpriteInTheContainersSpace)
{
    SpriteContainer* room = loadedContainer("room", 640);
    test::TestSprite* key = addSprite(room, "key");
    writeImageCursor("arrow");
    writeImageCursor("wait");
    SharedPtr<Cursor> wait = loadedCursor("wait");
    PointerCursor cursor;
    // The order and the unloaded arrow matter. A loaded default would be shown at once and end the
    // temporary cursor, leaving setMode neither a pending cursor nor a temporary one to clear.
    cursor.setTempCursor("wait");
    cursor.setDefaultCursor("arrow");
    ASSERT_TRUE(cursor.pendingBaseCursor);

    // The sprite is copied into a new cursor with zero anchors that takes its layer size from the
    // container, 640 by 640 here. It is ready at once, so whatever was pending is dropped and
    // cannot replace it later.
    cursor.setMode(key, room);
    ASSERT_TRUE(cursor.baseCursor);
    EXPECT_EQ(cursor.modeName(), "key");
    EXPECT_NE(cursor.baseCursor->sprite, nullptr);
    EXPECT_NE(cursor.baseCursor->sprite, key);
    EXPECT_EQ(cursor.baseCursor->layerWidth, 640u);
    EXPECT_EQ(cursor.baseCursor->layerHeight, 640u);
    EXPECT_EQ(cursor.baseCursor->anchorX, 0);
    EXPECT_FALSE(cursor.baseCursor->fromFile);
    EXPECT_FALSE(cursor.pendingBaseCursor);
    EXPECT_FALSE(cursor.tempCursor);
    EXPECT_EQ(findCursorSprite("key"), nullptr) << "mode cursors are not in the cache";

    cursor.setMode(nullptr, room);
    EXPECT_EQ(cursor.modeName(), "key") << "no sprite changes nothing";
    cursor.setMode(key, nullptr);
    EXPECT_EQ(cursor.baseCursor->layerWidth, 0u) << "without a container: the view area's space";
}

TEST_F(CursorTest, ACarriedPickupCursorWinsOverTheOthersUntilItIsDropped)
{
    writeImageCursor("arrow");
    writeImageCursor("wait");
    writeImageCursor("grab");
    SharedPtr<Cursor> wait = loadedCursor("wait");
    SharedPtr<Cursor> grab = loadedCursor("grab");
    SharedPtr<Cursor> arrow = loadedCursor("arrow");
    // The sprites are declared before the cursor state and so are destroyed after it, which lets
    // the state take its hooks off sprites that still exist.
    test::TestSprite coin("coin");
    test::TestSprite stone("stone");
    PointerCursor cursor;
    cursor.setDefaultCursor("arrow");
    cursor.setTempCursor("wait");
    cursor.setPickupCursor("grab", &coin);
    cursor.setPickupCursor("", &stone);
    EXPECT_EQ(cursor.pickupCursors.size(), 1u) << "no cursor, no entry";
    EXPECT_EQ(coin.attached.size(), 1u);
    EXPECT_TRUE(stone.attached.empty());

    // Picking up looks the sprite up in the table and fills a slot of its own, so the base and
    // temporary cursors stay as they were underneath.
    cursor.pickUp(&coin);
    EXPECT_EQ(cursor.pickupCursor, grab);
    EXPECT_EQ(cursor.modeName(), "arrow") << "the pickup cursor is not a mode";
    cursor.pickUp(&stone);
    EXPECT_FALSE(cursor.pickupCursor) << "a sprite without a pickup cursor drops it";
    EXPECT_EQ(cursor.tempCursor, wait);

    cursor.pickUp(&coin);
    // Replacing the entry must reuse or exchange the hook: a second one left on the coin would
    // make the attached count 2.
    cursor.setPickupCursor("wait", &coin);
    EXPECT_EQ(cursor.pickupCursors.at(&coin), wait) << "a later cursor replaces the earlier";
    EXPECT_EQ(coin.attached.size(), 1u) << "one hook per sprite";
    cursor.pickUp(&coin);
    cursor.removePickupCursor(&coin);
    EXPECT_FALSE(cursor.pickupCursor);
    EXPECT_TRUE(cursor.pickupCursors.empty());
    EXPECT_TRUE(coin.attached.empty());
    // Removing a sprite that has no entry is allowed and changes nothing.
    cursor.removePickupCursor(&coin);
}

TEST_F(CursorTest, PickupSpritesAreForgottenAsTheyGoAndLetGoOfWhenTheStateGoes)
{
    writeImageCursor("grab");
    SharedPtr<Cursor> grab = loadedCursor("grab");
    test::TestSprite kept("kept");
    {
        // It lives on the heap so that it can be deleted while the pointer still carries it. The
        // table is keyed by sprite address, so its entry has to go with it or the key would
        // dangle.
        auto* doomed = new test::TestSprite("doomed");
        PointerCursor cursor;
        cursor.setPickupCursor("grab", doomed);
        cursor.setPickupCursor("grab", &kept);
        cursor.pickUp(doomed);
        delete doomed;
        EXPECT_FALSE(cursor.pickupCursor) << "the carried sprite's cursor goes with it";
        EXPECT_EQ(cursor.pickupCursors.size(), 1u);

        PointerCursor other;
        other.setPickupCursor("grab", &kept);
        EXPECT_EQ(kept.attached.size(), 2u) << "each pointer hangs its own hook";
    }
    EXPECT_TRUE(kept.attached.empty()) << "a cursor state takes its hooks off as it goes";
}

// An image is stepped from two sides: by the hook when its sprite refreshes, carried or not, and
// by the pointer's update while it is carried. The counter goes 1, then 2, and both routes leave
// it at 2 while the image is loading.
TEST_F(CursorTest, APickupHookStepsTheCursorImageWithItsSprite)
{
    writeImageCursor("grab");
    SharedPtr<Cursor> grab = loadedCursor("grab");
    test::TestSprite coin("coin");
    PointerCursor cursor;
    cursor.setPickupCursor("grab", &coin);
    coin.refreshAttached();
    EXPECT_EQ(imageOf(grab)->updates, 1);
    cursor.pickUp(&coin);
    cursor.update();
    EXPECT_EQ(imageOf(grab)->updates, 2) << "the carried cursor steps with the pointer";
    imageOf(grab)->stillLoading = true;
    coin.refreshAttached();
    cursor.update();
    EXPECT_EQ(imageOf(grab)->updates, 2) << "not while its image loads";
}

// releaseCursors empties the base and temporary slots but keeps the pickup table and the carried
// cursor, even though all of them share the same arrow here.
TEST_F(CursorTest, ReleasingTheCursorsLeavesThePickupCursors)
{
    writeImageCursor("arrow");
    SharedPtr<Cursor> arrow = loadedCursor("arrow");
    test::TestSprite coin("coin");
    PointerCursor cursor;
    cursor.setDefaultCursor("arrow");
    cursor.setTempCursor("arrow");
    cursor.setPickupCursor("arrow", &coin);
    cursor.pickUp(&coin);
    cursor.releaseCursors();
    EXPECT_FALSE(cursor.baseCursor);
    EXPECT_FALSE(cursor.tempCursor);
    EXPECT_TRUE(cursor.pickupCursor);
    EXPECT_EQ(cursor.pickupCursors.size(), 1u);
}

} // namespace
} // namespace kesto
