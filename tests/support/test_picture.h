#pragma once

#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_image.h"

namespace kesto::test {

// A sprite kind for container documents in tests, "test_picture": at "x",
// "y", the "image" of the container's folder under the rectangle "left",
// "right", "top", "bottom", or without an image an untextured box of that
// rectangle's size in the sprite's colour. It is hit within its box. With
// "backdrop"="1" it is its container's background, and the container takes
// the size of its rectangle, as background sprites make it do.
class TestPicture : public Sprite {
public:
    TestPicture(SpriteContainer* container, const std::string& folder, const XmlElement* element, Clock* clock);
    TestPicture(const TestPicture& source, Clock* clock);

    bool isLoading() override;
    void releaseRequests() override {}
    int kindId() const override { return kindIdValue; }
    Sprite* clone(Clock* clock) const override { return new TestPicture(*this, clock); }
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override;
    void updateBounds() override;

    // Registers the kind; its id is kept in kindIdValue.
    static void registerKind();
    static int kindIdValue;

    SpriteImage picture;
};

} // namespace kesto::test
