#pragma once

#include "core/shared_ptr.h"
#include "scene/input/cursor.h"
#include "scene/input/cursor_cache.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <string>

namespace kesto::test {

// The image kind "cursor_image" of the cursor documents of these tests: a
// test sprite that keeps the folder it was made for, may keep loading, and
// counts its steps and the glow it was drawn with.
class CursorImage : public TestSprite {
public:
    CursorImage(SpriteContainer* container, const XmlElement* element, Clock* clock)
        : TestSprite(container, element, clock)
    {
    }

    bool isLoading() override { return stillLoading; }
    void update() override { ++updates; }
    int getDrawData(SpriteDrawData& data, float anchor[2]) override
    {
        drawnGlowColor = glowColor;
        drawnGlowSize = glowSize;
        return TestSprite::getDrawData(data, anchor);
    }

    std::string folder;
    bool stillLoading = false;
    int updates = 0;
    std::uint32_t drawnGlowColor = 0;
    float drawnGlowSize = 0.0f;
};

// Cursor documents as loose files of a working folder of the test's own.
class CursorSceneTest : public SceneTest {
protected:
    CursorSceneTest()
    {
        folder.enter();
        registerSpriteKind("cursor_image", [](SpriteContainer* container, const std::string& imageFolder,
                                              const XmlElement* element, Clock* clock) -> Sprite* {
            auto* image = new CursorImage(container, element, clock);
            image->folder = imageFolder;
            return image;
        });
    }

    // "kesto_win/cursors/<name>.kcu", stored as the engine reads it.
    void writeCursor(const std::string& name, const std::string& text) const
    {
        folder.write("kesto_win/cursors/" + name + ".kcu", scrambledDocument(text));
    }
    // A cursor whose image is a "cursor_image" with the given root attributes.
    void writeImageCursor(const std::string& name, const std::string& attributes = "") const
    {
        writeCursor(name, "<cursor " + attributes + "><cursor_image/></cursor>");
    }

    // Steps the cursor's load until it is ready; false when it never is.
    static bool loadFully(Cursor& cursor)
    {
        for (int i = 0; i < 50; ++i)
            if (!cursor.loadStep())
                return true;
        return false;
    }
    // The cursor of that name, loaded.
    static SharedPtr<Cursor> loadedCursor(const std::string& name)
    {
        SharedPtr<Cursor> cursor = getCursor(name);
        EXPECT_TRUE(cursor && loadFully(*cursor)) << name;
        return cursor;
    }
    static CursorImage* imageOf(const SharedPtr<Cursor>& cursor)
    {
        return cursor ? dynamic_cast<CursorImage*>(cursor->sprite) : nullptr;
    }

    TempFolder folder;
};

} // namespace kesto::test
