/*
 * Reads positions, images and source rectangles from XML elements into a sprite's fields. The
 * element is used unchecked, so callers must rule out null first.
 */
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_image.h"

#include <climits>

namespace kesto {

void Sprite::readPoint(const XmlElement* element, KestoPoint& out)
{
    element->readFloat("x", out.x, 0.0f);
    element->readFloat("y", out.y, 0.0f);
}

void Sprite::loadSpriteImage(SharedPtr<Image>& image, const std::string& folder, const XmlElement* element)
{
    const char* imageName = element->findAttribute("image");
    // Without the attribute the image already held is kept, not cleared.
    if (!imageName)
        return;
    image = loadImage("kesto_win\\" + folder + "\\" + imageName);
}

void Sprite::loadImageRect(SpriteImage& record, const std::string& folder, const XmlElement* element,
                           const SpriteContainer* container)
{
    loadSpriteImage(record.image, folder, element);
    readVersionedRect(element, container, record.sourceRect);
}

void Sprite::readVersionedRect(const XmlElement* element, const SpriteContainer* container, IntRect& rect)
{
    readIntRect(*element, rect);
    // Containers below version 2 get right and bottom edges one lower: a right of 100 becomes 99,
    // while left and top stay. Without a container the edges are kept as read.
    if (container && container->version < 2) {
        // The lowest value has nothing below it and stays.
        rect.right -= rect.right > INT_MIN ? 1 : 0;
        rect.bottom -= rect.bottom > INT_MIN ? 1 : 0;
    }
}

} // namespace kesto
