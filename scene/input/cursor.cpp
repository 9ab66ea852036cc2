/*
 * Brings a cursor's image in by stages: the constructor requests the document, loadStep polls
 * until it is read and the image has loaded, and updateImage then steps the image. The loading
 * flag links these stages and tells the destructor whether a request is left to cancel. A cursor
 * built from an image makes no request.
 */
#include "scene/input/cursor.h"

#include "core/clock.h"
#include "core/file_loader.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/input/cursor_cache.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "script/context.h"

#include <utility>

namespace kesto {

Cursor::Cursor(std::string name) : name(std::move(name)), fromFile(true)
{
    // The parameter has been moved from by now; documentPath reads the member.
    loading = FileLoader::request(defaultLoadOptions(), documentPath().c_str()) == kLoadPending;
}

Cursor::Cursor(std::string name, Sprite* image, std::uint32_t spaceWidth, std::uint32_t spaceHeight)
    : name(std::move(name)), sprite(image), layerWidth(spaceWidth), layerHeight(spaceHeight)
{
}

Cursor::~Cursor()
{
    if (fromFile) {
        forgetCursor(this);
        if (loading)
            FileLoader::cancel(documentPath().c_str());
    }
    delete sprite;
}

std::string Cursor::documentPath() const
{
    return "kesto_win\\cursors\\" + name + ".kcu";
}

bool Cursor::loadStep()
{
    // A document that cannot be read or parsed leaves the cursor without an
    // image.
    if (receivePendingDocument(documentPath().c_str(), loading,
                               [this](const XmlElement* root) { readDocument(root); }))
        return true;
    // No sprite counts as ready, so a failed document keeps no caller waiting.
    return sprite && sprite->isLoading();
}

void Cursor::updateImage()
{
    // loadStep goes first because it may create the sprite tested after it.
    if (!loadStep() && sprite) {
        sprite->refreshAttached();
        sprite->update();
    }
}

// The image is a copy of the scene sprite that "sprite" names, else a sprite
// of the kind the root's first child names.
void Cursor::readDocument(const XmlElement* root)
{
    root->readInt("anchorX", anchorX, 0);
    root->readInt("anchorY", anchorY, 0);
    root->readUnsigned("layer_width", layerWidth, 0);
    root->readUnsigned("layer_height", layerHeight, 0);
    Clock* clock = Clock::get("");
    const char* path = root->findAttribute("sprite");
    // A name that resolves to nothing leaves the image null; the first child is used only when the
    // attribute is missing or empty.
    if (path && *path) {
        if (const Sprite* source = ObjectRef(path).resolve(Context{}))
            sprite = source->clone(clock);
    } else if (root->firstChild) {
        sprite = createSprite(nullptr, "cursors", name, clock, root->firstChild);
    }
}

} // namespace kesto
