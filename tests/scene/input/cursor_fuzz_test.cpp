// Cursor documents on damaged data: every truncation of a valid document and
// random mutations of it, read from disk as the engine reads them. Nothing
// may read outside a buffer (the sanitizer build runs this too) or keep a
// cursor loading for ever; whatever image the cursor got is stepped and drawn.

#include "core/view_layout.h"
#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "scene/sprites/sprite_kinds.h"
#include "tests/scene/input/cursor_scene.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/recording_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

const char kValidDocument[] = R"(<cursor anchorX="-4" anchorY="12" layer_width="640" layer_height="480">
  <flipbook path="cursors" object="hand" x="3" y="4" mode="loop"/>
  <region left="0" right="9" top="0" bottom="9"/>
</cursor>)";

class CursorFuzz : public test::CursorSceneTest {
protected:
    CursorFuzz()
    {
        registerSpriteKinds();
        viewLayout().letterbox = {0, 160, 0, 120};
    }

    // Reads the stored bytes as the cursor "fuzz", steps and draws it;
    // answers whether it got an image.
    bool readAndDraw(const std::string& stored)
    {
        folder.write("kesto_win/cursors/fuzz.kcu", stored);
        PointerCursor pointer;
        pointer.inside = true;
        pointer.lastRaw = {80, 60};
        pointer.setDefaultCursor("fuzz");
        SharedPtr<Cursor> cursor = getCursor("fuzz");
        EXPECT_TRUE(loadFully(*cursor)) << "a damaged document must not keep the cursor loading";
        pointer.update();
        updateCursors();
        pointer.draw();
        return cursor->sprite != nullptr;
    }

    test::RecordingRenderer device;
};

TEST_F(CursorFuzz, TruncatedAndDamagedCursorDocumentsAreReadSafely)
{
    EXPECT_TRUE(readAndDraw(test::scrambledDocument(kValidDocument)));
    test::forEachDamagedDocument(kValidDocument, 19, [this](const std::string& stored) { readAndDraw(stored); });
}

} // namespace
} // namespace kesto
