/*
 * Fills points, images and source rectangles from the attributes of an XML element, as shared
 * helpers for sprites.
 */
#include "core/xml_element.h"
#include "scene/sprite.h"
#include "scene/sprite_container.h"
#include "scene/sprite_image.h"

namespace kesto {

void Sprite::readPoint(const XmlElement* element, KestoPoint& out)
{
    element->readFloat("x", out.x, 0.0f);
    element->readFloat("y", out.y, 0.0f);
}

void Sprite::loadSpriteImage(SharedPtr<Image>& image, const std::string& folder, const XmlElement* element)
{
    const char* imageName = element->findAttribute("image");
    // Without the attribute the caller's image stays as it was.
    if (!imageName)
        return;
    image = loadImage("kesto_win\\" + folder + "\\" + imageName);
}

void Sprite::loadImageRect(SpriteImage& record, const std::string& folder, const XmlElement* element,
                           const SpriteContainer* container)
{
    loadSpriteImage(record.image, folder, element);
    readIntRect(*element, record.sourceRect);
    // Containers below version 2 get their right and bottom edges lowered by one, so 0 to 800
    // becomes 0 to 799.
    if (container && container->version < 2) {
        --record.sourceRect.right;
        --record.sourceRect.bottom;
    }
}

} // namespace kesto
