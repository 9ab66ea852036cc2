#pragma once

#include "core/angles.h"
#include "core/rect.h"
#include "core/shared_ptr.h"
#include "platform/render/image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

struct XmlElement;

// One page of a flipbook: the part of its image to show, where the image's
// centre lies, its name and where each attach point lies on it.
struct FlipbookPage {
    // Left, right, top, bottom as the document gives them (unsigned there).
    IntRect sourceRect;
    SharedPtr<Image> image;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    // In the order of the flipbook's attach-point names; a page may give fewer.
    std::vector<KestoPoint> points;
    std::string name;
};

// The pages of one frame animation, read from the page document
// "kesto_win\<path>\<object>.kfp" with their images from the same folder.
// Flipbooks are shared through the flipbook cache; one lives while a sprite,
// an animation or a hold set owns it.
class Flipbook {
public:
    // Requests the page document; when it cannot be requested the flipbook
    // stays empty and counts as loaded.
    Flipbook(std::string folder, std::string objectName);
    // Leaves the cache and cancels a request still outstanding.
    ~Flipbook();

    Flipbook(const Flipbook&) = delete;
    Flipbook& operator=(const Flipbook&) = delete;

    // Polls the page document and reads it once it is there (that call still
    // answers true); from then on, true while any page image is loading.
    bool isLoading();
    // The index of the attach-point name; -3 when the flipbook has none of it.
    int findAttachPoint(std::string_view pointName) const;
    std::uint32_t pageCount() const { return static_cast<std::uint32_t>(pages.size()); }
    // The page's image, source rectangle and anchor; the index must be below
    // the page count.
    const SharedPtr<Image>& page(std::uint32_t index, IntRect& sourceRect, KestoPoint& anchor) const;
    // Where an attach point lies on a page; false when the page does not
    // exist or gives no position for that point.
    bool attachPoint(std::uint32_t pageIndex, std::size_t pointIndex, KestoPoint& out) const;
    // Enters each named page under its name; a name already there keeps its page.
    void fillPageNames(std::map<std::string, std::uint32_t, std::less<>>& names) const;
    // The cache key: the path, a backslash, the object.
    std::string key() const { return path + "\\" + object; }

    std::vector<FlipbookPage> pages;
    std::vector<std::string> attachPointNames;
    // The folder under "kesto_win\" and the document's name without extension.
    std::string path;
    std::string object;
    // True while the page document is requested and not yet read.
    bool loading = false;
    std::uint32_t frameRate = 60;
    // 1 normal, 2 additive, 3 opaque, as a sprite's blend mode.
    int blendMode = 1;

private:
    std::string documentPath() const;
    void readDocument(const XmlElement* root);
    void readPage(const XmlElement* element);
};

} // namespace kesto
