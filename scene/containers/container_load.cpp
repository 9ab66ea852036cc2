// The container's own load steps: the sprite file ".kel", whose children are
// the container's sprites, then the sprite points ".ked".

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/file_loader.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_kind_registry.h"

#include <algorithm>

namespace kesto {
namespace {

// The values of loadState, in the order a full load passes through them. A request that is not
// left pending jumps straight to kLoaded.
constexpr int kRequestOwnFile = 0;
constexpr int kReadOwnFile = 1;
constexpr int kReadPoints = 2;
constexpr int kLoaded = 3;

std::size_t childCount(const XmlElement* root)
{
    std::size_t count = 0;
    for (const XmlElement* child = root->firstChild; child; child = child->nextSibling)
        ++count;
    return count;
}

} // namespace

std::string SpriteContainer::layerFilePath() const
{
    return "kesto_win\\" + name + "\\" + name + ".kel";
}

std::string SpriteContainer::pointsFilePath() const
{
    return "kesto_win\\" + name + "\\" + name + ".ked";
}

// Takes one step of the load per call and returns true while more calls are needed. Progress lives
// in loadState, so a step that is still busy leaves the state as it is and is tried again on the
// next call. Once loaded, a call changes nothing and returns false.
bool SpriteContainer::runLoad()
{
    switch (loadState) {
    case kRequestOwnFile: {
        LoadOptions options = defaultLoadOptions();
        options.queueMode = 1;
        spriteFileFound = FileLoader::request(options, layerFilePath().c_str()) == kLoadPending;
        loadState = spriteFileFound ? kReadOwnFile : kLoaded;
        break;
    }
    case kReadOwnFile:
        // The points refer to sprites by name, so their file is requested only after the sprites
        // exist and have finished loading.
        if (!parseOwnFile())
            loadState = FileLoader::request(defaultLoadOptions(), pointsFilePath().c_str()) == kLoadPending
                            ? kReadPoints
                            : kLoaded;
        break;
    case kReadPoints:
        if (!loadDataFile())
            loadState = kLoaded;
        break;
    default:
        break;
    }
    return loadState != kLoaded;
}

void SpriteContainer::releaseLoadFiles()
{
    if (loadState == kReadOwnFile) {
        // In this state an empty list means the sprite file is still awaited, so that request is
        // cancelled. Once there are sprites the file has been read, and what may be outstanding
        // are their own requests.
        if (sprites.empty())
            FileLoader::cancel(layerFilePath().c_str());
        else
            for (Sprite* sprite : sprites)
                sprite->releaseRequests();
    } else if (loadState == kReadPoints) {
        FileLoader::cancel(pointsFilePath().c_str());
    }
}

// True while busy. A file that cannot be read counts as one without sprites,
// so that the container goes on loading.
bool SpriteContainer::parseOwnFile()
{
    // This runs again on each call while sprites are loading; the filled list keeps the file from
    // being read a second time.
    if (sprites.empty()) {
        XmlElement* root = nullptr;
        if (!fetchXmlDocument(layerFilePath().c_str(), root))
            return true;
        if (root) {
            root->readUnsigned("version", version, 1);
            blockHitTest = getBoolAttribute(root, "block_hit_test", false);
            const char* clockName = root->findAttribute("clock");
            clock = Clock::get(clockName ? clockName : "");
            sprites.reserve(childCount(root) + 5);
            for (const XmlElement* child = root->firstChild; child; child = child->nextSibling) {
                const char* ownClock = child->findAttribute("clock");
                Clock* spriteClock = ownClock && *ownClock ? Clock::get(ownClock) : clock;
                const char* spriteName = child->findAttribute("name");
                Sprite* sprite = createSprite(this, name, spriteName ? spriteName : "", spriteClock, child);
                if (!sprite)
                    continue;
                // When two sprites share a name, the later one takes the entry here, while both
                // stay in the list.
                if (!sprite->name.empty())
                    spritesByName[sprite->name] = sprite;
                sprites.push_back(sprite);
            }
            freeXmlDocument(root);
        }
    }
    // One sprite still loading holds back the whole container. The bounds and masks below are
    // therefore worked out once, when every sprite is ready.
    if (std::any_of(sprites.begin(), sprites.end(), [](Sprite* sprite) { return sprite->isLoading(); }))
        return true;
    for (Sprite* sprite : sprites) {
        sprite->updateBounds();
        filterMasks(sprite);
    }
    return false;
}

// True while busy. Each entry names a sprite and lists its points.
bool SpriteContainer::loadDataFile()
{
    XmlElement* root = nullptr;
    if (!fetchXmlDocument(pointsFilePath().c_str(), root))
        return true;
    // A points file that gives no document ends the step like one that was read, so the load still
    // completes and the sprites get no points from it.
    if (!root)
        return false;
    for (const XmlElement* entry = root->firstChild; entry; entry = entry->nextSibling) {
        const char* spriteName = entry->findAttribute("name");
        Sprite* sprite = findSprite(spriteName ? spriteName : "");
        if (!sprite)
            continue;
        for (const XmlElement* point = entry->firstChild; point; point = point->nextSibling) {
            IntPoint p;
            point->readInt("x", p.x, 0);
            point->readInt("y", p.y, 0);
            // Points are appended in file order, so two entries for the same sprite add up instead
            // of replacing each other.
            sprite->points.push_back(p);
        }
    }
    freeXmlDocument(root);
    return false;
}

} // namespace kesto
