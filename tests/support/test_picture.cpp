/*
 * Draws one rectangle of an image, or a plain box when there is no image, for scene tests. The
 * constructor reads the place and picture from the element and may make the sprite its container's
 * background; loading is then polled through the image. Bounds are centred on the sprite and
 * double as its hit mask. registerKind must run before kindIdValue holds the registered id.
 */
#include "tests/support/test_picture.h"

#include "core/bool_attribute.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite_kind_registry.h"

#include <algorithm>
#include <cstdint>

namespace kesto::test {

int TestPicture::kindIdValue = 0;

TestPicture::TestPicture(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                         Clock* clock)
    : Sprite(container, element, clock)
{
    readPoint(element, location);
    loadImageRect(picture, folder, element, container);
    if (container && getBoolAttribute(element, "backdrop", false)) {
        // Both edges of the rectangle are inclusive, so 0 to 799 gives a width of 800; an inverted
        // rectangle gives 0 instead of wrapping to a huge unsigned size.
        const IntRect& rect = picture.sourceRect;
        container->setBackground(this, static_cast<unsigned>(std::max(rect.right - rect.left + 1, 0)),
                                 static_cast<unsigned>(std::max(rect.bottom - rect.top + 1, 0)));
    }
}

TestPicture::TestPicture(const TestPicture& source, Clock* clock) : Sprite(source, clock), picture(source.picture) {}

bool TestPicture::isLoading()
{
    return picture.image && picture.image->pollLoad();
}

int TestPicture::getDrawData(SpriteDrawData& data, float[2])
{
    data.image = picture.image;
    data.sourceRect = picture.sourceRect;
    data.renderMode = picture.image ? 1 : 3;
    return 2;
}

namespace {

// The half of a side below and above the centre; sides of damaged documents
// are kept within the int range.
void halves(int low, int high, int& first, int& last)
{
    // The subtraction is done in 64 bits so that extreme edges cannot overflow. Edges 0 and 99
    // give a side of 100 and the range -50 to 49; a side of 5 gives -2 to 2, and an empty one 0 to
    // -1.
    std::int64_t side = std::clamp<std::int64_t>(std::int64_t{high} - low + 1, 0, INT32_MAX);
    first = static_cast<int>(-(side / 2));
    last = static_cast<int>(side - 1 - side / 2);
}

} // namespace

void TestPicture::updateBounds()
{
    halves(picture.sourceRect.left, picture.sourceRect.right, bounds.left, bounds.right);
    halves(picture.sourceRect.top, picture.sourceRect.bottom, bounds.top, bounds.bottom);
    maskRect = bounds;
    clickMode = 1;
}

void TestPicture::registerKind()
{
    kindIdValue = registerSpriteKind("test_picture", [](SpriteContainer* container, const std::string& folder,
                                                        const XmlElement* element, Clock* clock) -> Sprite* {
        return new TestPicture(container, folder, element, clock);
    });
}

} // namespace kesto::test
