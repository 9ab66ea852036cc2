#pragma once

#include "core/element_registries.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attachments.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kesto::test {

// The kind operations a test sprite needs: nothing to load, a kind id of
// the test's choice, a clone of the same test kind, and draw data that shows
// `drawResult` over a box of `drawSize` pixels.
template <class Base>
class TestKind : public Base {
public:
    TestKind(std::string spriteName = "", int kind = 0) : Base(nullptr, nullptr, nullptr), kind_(kind)
    {
        this->name = std::move(spriteName);
    }
    // From an element, as a kind's creator builds it.
    TestKind(SpriteContainer* container, const XmlElement* element, Clock* clock)
        : Base(container, element, clock), kind_(0)
    {
    }
    TestKind(const TestKind& source, Clock* clock)
        : Base(source, clock), kind_(source.kind_), drawResult(source.drawResult), drawSize(source.drawSize)
    {
    }

    bool isLoading() override { return false; }
    void releaseRequests() override {}
    int kindId() const override { return kind_; }
    Sprite* clone(Clock* clock) const override { return new TestKind(*this, clock); }
    int getDrawData(SpriteDrawData& data, float[2]) override
    {
        data.upX *= drawSize;
        data.upY *= drawSize;
        return drawResult;
    }
    void updateBounds() override {}

private:
    int kind_;

public:
    int drawResult = 2;
    float drawSize = 10.0f;
};

using TestSprite = TestKind<Sprite>;

// A test sprite that counts its state changes.
class CountingSprite : public TestSprite {
public:
    using TestSprite::TestSprite;
    void stateChanged() override { ++changes; }
    int changes = 0;
};

// A sprite that hides the whole view when it is opaque and shown.
class CoveringSprite : public TestSprite {
public:
    using TestSprite::TestSprite;
    bool covers(const ContainerView&) const override { return true; }
};

// A solve display with a given number of pages, showing page 99 at first.
class DisplaySprite : public TestSprite {
public:
    explicit DisplaySprite(std::uint32_t frames) : TestSprite("display"), player(nullptr)
    {
        player.frameCount = frames;
        player.current = 99;
    }
    FlipbookPlayer* flipbookPlayer() override { return &player; }
    // The page the display shows or is playing to.
    std::uint32_t page() const { return player.mode == kPlayModePlayToPage ? player.target : player.current; }
    FlipbookPlayer player;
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
    // A loaded container of size x size on top of the stack.
    static TestContainer* loadedContainer(std::string name, unsigned size = 100)
    {
        TestContainer* container = push(std::move(name));
        while (container->loadStep()) {
        }
        container->setBackground(nullptr, size, size);
        return container;
    }
    // A sprite in a colour of its own at the middle of a container of 100,
    // hit within 20 units of its location once drawn.
    static TestSprite* coloured(SpriteContainer* container, std::string name, std::uint32_t color)
    {
        TestSprite* sprite = addSprite(container, std::move(name));
        sprite->color = color;
        sprite->location = {50.0f, 50.0f};
        sprite->clickMode = 1;
        sprite->maskRect = {-1, 1, -1, 1};
        return sprite;
    }
};

// Scenes drawn through a renderer that records the quads.
class DrawingSceneTest : public SceneTest {
protected:
    std::vector<std::uint32_t> drawnColours() const
    {
        std::vector<std::uint32_t> colours;
        for (const auto& quad : device.quads)
            colours.push_back(quad.color);
        return colours;
    }

    RecordingRenderer device;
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
