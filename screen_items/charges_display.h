#pragma once

#include "script/watched.h"

#include <cstdint>
#include <string>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
struct EventDestroyingLayerArgListType;
struct EventUpdateChargesArgListType;
struct XmlElement;

namespace screenItems {

// The layer item "charges_display": one charge type of the active profile as
// digits in a string sprite and as the page of a flipbook gauge, which plays
// toward the page of the charge's share of its maximum. It lives until its
// layer goes.
class ChargesDisplay {
public:
    ChargesDisplay(SpriteContainer* layer, const XmlElement* element);
    ~ChargesDisplay();

    ChargesDisplay(const ChargesDisplay&) = delete;
    ChargesDisplay& operator=(const ChargesDisplay&) = delete;

    void refresh();

    SpriteContainer* layer;
    // A string sprite and a flipbook sprite; scripts may remove either.
    Watched<Sprite> digital;
    Watched<Sprite> analog;
    std::string type;

private:
    void onChargesUpdated(const EventUpdateChargesArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    int chargesConnection_ = 0;
    int layerConnection_ = 0;
};

// The gauge page of a charge: (pages - 0.001) x the share, the share capped
// at 1, truncated; page 0 when the maximum is 0.
std::uint32_t gaugePage(std::uint32_t current, std::uint32_t maximum, std::uint32_t pageCount);

bool createChargesDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                          void** userData);

} // namespace screenItems
} // namespace kesto
