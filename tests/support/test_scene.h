#pragma once

#include "core/element_registries.h"
#include "scene/attached_object.h"
#include "scene/layer_stack.h"
#include "scene/sprite.h"
#include "tests/support/test_container.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kesto::test {

// A sprite of a chosen kind id.
class TestSprite : public Sprite {
public:
    explicit TestSprite(std::string spriteName, int kind = 0) : kind_(kind) { name = std::move(spriteName); }
    int kindId() const override { return kind_; }

private:
    int kind_;
};

// A record of a kind of its own (as a filter would hang on a sprite) that
// gives itself back when detached.
inline AttachedObject* foreignRecord(std::string recordName)
{
    static const int typeId = newAttachmentTypeId();
    AttachedObject* record = newAttachedObject(typeId, std::move(recordName), nullptr);
    record->setDetachedHook([](Sprite*, const AttachedObject* self) { freeAttachedObject(self); });
    return record;
}

// Builds containers on the lists of the layer stack; the lists own them and
// destroy them when the test ends.
class SceneTest : public ::testing::Test {
protected:
    ~SceneTest() override { LayerStack::shutdown(); }

    static TestContainer* newContainer(std::string name)
    {
        return new TestContainer(baseElementRegistry(), std::move(name), false);
    }
    // A new container on top of the stack.
    static TestContainer* push(std::string name)
    {
        TestContainer* container = newContainer(std::move(name));
        LayerStack::state().stack.push_back(container);
        return container;
    }
    static TestContainer* cache(std::string name)
    {
        TestContainer* container = newContainer(std::move(name));
        LayerStack::state().cacheList.push_back(container);
        return container;
    }
    static TestContainer* topmost(std::string name)
    {
        TestContainer* container = newContainer(std::move(name));
        LayerStack::state().topmostLayer = container;
        return container;
    }
    // A new sprite at the end of the container's draw order.
    static TestSprite* addSprite(SpriteContainer* container, std::string name, int kind = 0)
    {
        auto* sprite = new TestSprite(std::move(name), kind);
        container->addSprite(sprite, nullptr);
        return sprite;
    }
};

// The stack holds hall, room and hud (top); room is the container the tests
// resolve from.
class LayeredSceneTest : public SceneTest {
protected:
    LayeredSceneTest() : hall(push("hall")), room(push("room")), hud(push("hud")) {}

    SpriteContainer* hall;
    SpriteContainer* room;
    SpriteContainer* hud;
};

} // namespace kesto::test
