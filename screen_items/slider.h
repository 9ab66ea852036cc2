#pragma once

#include "core/rect.h"
#include "script/watched.h"

#include <string>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
struct AttachedObject;
struct EventDestroyingLayerArgListType;
struct EventUpdateSliderArgListType;
struct XmlElement;

namespace screenItems {

// A thumb sprite dragged along a track that shows and sets named float
// values (a mask of slider value ids) between 0 and 1, optionally cropping a
// fill sprite at the thumb and mirroring the value in a sprite attribute.
// It lives until its own container, the track's or the thumb's is
// destroyed, and then deletes itself.
class Slider {
public:
    // The parts as the element found them: the track (the fill stands in
    // when there is none) and the thumb are required.
    struct Parts {
        SpriteContainer* trackLayer = nullptr;
        Sprite* track = nullptr;
        SpriteContainer* fillLayer = nullptr;
        Sprite* fill = nullptr;
        SpriteContainer* thumbLayer = nullptr;
        Sprite* thumb = nullptr;
    };
    // `vertical` < 0 takes the direction from the track's shape.
    Slider(SpriteContainer* layer, const Parts& parts, int vertical, bool invert, std::string attribute,
           unsigned values);
    ~Slider();
    Slider(const Slider&) = delete;
    Slider& operator=(const Slider&) = delete;

    // The "slider" layer item: builds a slider into the empty slot; an
    // element without "tick" or "value", or whose thumb or both track and
    // fill are missing, builds nothing.
    static bool create(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);

    // Moves the thumb to the first bound value's place on the range.
    void placeThumb();
    // The value the thumb's place stands for.
    float valueAtThumb() const;

    SpriteContainer* layer;
    SpriteContainer* trackLayer;
    Watched<Sprite> track;
    // The span the thumb moves in, in the thumb's container: a vertical
    // slider's left and right are equal, a horizontal one's top and bottom.
    IntRect range;
    int offsetX = 0;
    int offsetY = 0;
    SpriteContainer* thumbLayer;
    Watched<Sprite> thumb;
    Watched<Sprite> fill;
    SpriteContainer* fillLayer;
    unsigned values;
    bool vertical = false;
    bool invert;
    std::string attribute;

private:
    void onDrag(Sprite* dragged);
    void followTrack();
    void cropFill();
    void forgetThumb(Sprite* host);
    void onUpdate(const EventUpdateSliderArgListType& args);
    void onLayerDestroyed(const EventDestroyingLayerArgListType& args);

    AttachedObject* attachment_ = nullptr;
    int updateConnection_ = 0;
    int layerConnection_ = 0;
};

} // namespace screenItems
} // namespace kesto
