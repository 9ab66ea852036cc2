/*
 * Loads a page document and its images in stages and answers queries about the pages. The
 * constructor requests the document; isLoading must then be polled, first until readDocument has
 * filled the attach-point names and pages, then until the page images have loaded. Attach points
 * are matched by position: a name's index in attachPointNames is also the index into each page's
 * points. The destructor removes the flipbook from the cache and cancels a request still pending.
 */
#include "scene/sprites/flipbook.h"

#include "core/file_loader.h"
#include "core/float_convert.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attribute_parsers.h"

#include <cstring>
#include <utility>

namespace kesto {
namespace {

bool isAttachPointDeclaration(const XmlElement* element)
{
    return element->name && std::strcmp(element->name, "attach_point") == 0;
}

std::size_t countSiblings(const XmlElement* element)
{
    std::size_t count = 0;
    for (; element; element = element->nextSibling)
        ++count;
    return count;
}

// "frame_rate"; else whole frames per second of "frame_time" seconds; else
// the default divided by "speed".
std::uint32_t readFrameRate(const XmlElement* root, std::uint32_t defaultRate)
{
    std::uint32_t rate = defaultRate;
    if (root->readUnsigned("frame_rate", rate, defaultRate))
        return rate;
    std::uint32_t milliseconds = 0;
    // A frame_time of 0.05 seconds is 50 milliseconds and gives 20 frames per second.
    if (root->readMilliseconds("frame_time", milliseconds, 0))
        // No time per frame is no rate: the players stand still.
        return milliseconds == 0 ? 0 : floatToUnsigned(1.0 / (milliseconds * 0.001));
    // The division is between integers: with a default of 60, speed 2 gives 30, speed 7 gives 8
    // and a speed above 60 gives 0.
    std::uint32_t speed = 0;
    // A speed of 0 keeps the default rather than dividing by it.
    if (root->readUnsigned("speed", speed, 0) && speed != 0)
        return defaultRate / speed;
    return defaultRate;
}

} // namespace

Flipbook::Flipbook(std::string folder, std::string objectName) : path(std::move(folder)), object(std::move(objectName))
{
    loading = FileLoader::request(defaultLoadOptions(), documentPath().c_str()) == kLoadPending;
}

Flipbook::~Flipbook()
{
    // This runs in the destructor's body because the cache builds its key from path and object,
    // which must still exist.
    forgetFlipbook(this);
    if (loading)
        FileLoader::cancel(documentPath().c_str());
}

std::string Flipbook::documentPath() const
{
    return "kesto_win\\" + path + "\\" + object + ".kfp";
}

bool Flipbook::isLoading()
{
    if (loading) {
        // A document that cannot be read or parsed leaves the flipbook empty.
        receivePendingDocument(documentPath().c_str(), loading,
                               [this](const XmlElement* root) { readDocument(root); });
        // Still true on the call that reads the document, since reading it may just have started
        // image loads; the next call polls those.
        return true;
    }
    bool imagesLoading = false;
    for (FlipbookPage& entry : pages)
        if (entry.image && entry.image->pollLoad())
            imagesLoading = true;
    return imagesLoading;
}

void Flipbook::readDocument(const XmlElement* root)
{
    frameRate = readFrameRate(root, frameRate);
    blendMode = parseBlendMode(root);
    const XmlElement* child = root->firstChild;
    // Only the leading children are taken as declarations. The first child of another kind ends
    // the list, and everything from there on is read as a page.
    for (; child && isAttachPointDeclaration(child); child = child->nextSibling) {
        const char* pointName = child->findAttribute("name");
        // A declaration without a name still takes a slot, so the names after it keep the same
        // index as their positions on the pages.
        attachPointNames.emplace_back(pointName ? pointName : "");
    }
    pages.reserve(countSiblings(child));
    for (; child; child = child->nextSibling)
        readPage(child);
}

void Flipbook::readPage(const XmlElement* element)
{
    FlipbookPage entry;
    Sprite::loadSpriteImage(entry.image, path, element);
    std::uint32_t edge = 0;
    element->readUnsigned("left", edge, 0);
    entry.sourceRect.left = static_cast<int>(edge);
    element->readUnsigned("right", edge, 0);
    entry.sourceRect.right = static_cast<int>(edge);
    element->readUnsigned("top", edge, 0);
    entry.sourceRect.top = static_cast<int>(edge);
    element->readUnsigned("bottom", edge, 0);
    entry.sourceRect.bottom = static_cast<int>(edge);
    element->readFloat("anchorX", entry.anchorX, 0.0f);
    element->readFloat("anchorY", entry.anchorY, 0.0f);
    if (const char* pageName = element->findAttribute("name"))
        entry.name = pageName;
    entry.points.reserve(attachPointNames.size());
    // Each child counts as a position whatever its element is called; the third child belongs to
    // the third declared name.
    for (const XmlElement* point = element->firstChild; point; point = point->nextSibling) {
        KestoPoint position;
        point->readFloat("x", position.x, 0.0f);
        point->readFloat("y", position.y, 0.0f);
        entry.points.push_back(position);
    }
    pages.push_back(std::move(entry));
}

int Flipbook::findAttachPoint(std::string_view pointName) const
{
    for (std::size_t i = 0; i < attachPointNames.size(); ++i)
        if (attachPointNames[i] == pointName)
            return static_cast<int>(i);
    // Converted to the unsigned pointIndex of attachPoint, -3 becomes a huge value, which fails
    // the range check there and yields false.
    return -3;
}

const SharedPtr<Image>& Flipbook::page(std::uint32_t index, IntRect& sourceRect, KestoPoint& anchor) const
{
    const FlipbookPage& entry = pages[index];
    sourceRect = entry.sourceRect;
    anchor = {entry.anchorX, entry.anchorY};
    // The reference points into pages, so it holds only while that vector is unchanged.
    return entry.image;
}

bool Flipbook::attachPoint(std::uint32_t pageIndex, std::size_t pointIndex, KestoPoint& out) const
{
    if (pageIndex >= pages.size() || pointIndex >= pages[pageIndex].points.size())
        return false;
    out = pages[pageIndex].points[pointIndex];
    return true;
}

void Flipbook::fillPageNames(std::map<std::string, std::uint32_t, std::less<>>& names) const
{
    for (std::uint32_t i = 0; i < pageCount(); ++i)
        if (!pages[i].name.empty())
            names.emplace(pages[i].name, i);
}

} // namespace kesto
