#pragma once

#include "script/watched.h"

#include <cstdint>
#include <string>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
struct EventCollisionOccurredArgListType;
struct EventDestroyingLayerArgListType;
struct EventLandPlaneArgListType;
struct EventPlaneSelectedArgListType;
struct XmlElement;

namespace screenItems {

// Seconds as "m:ss", or "h:mm:ss" from an hour on.
std::u16string formatClockText(std::uint32_t seconds);
// Milliseconds as a clock text of their whole seconds.
std::u16string formatMilliseconds(std::uint32_t milliseconds);

// The layer item "plane_info": the planes landed since it was made, the
// best score of the profile and the landing requirement of the selected
// plane, each on a string sprite of its own. It lives until its layer goes.
class PlaneInfo {
public:
    PlaneInfo(SpriteContainer* layer, const XmlElement* element);
    ~PlaneInfo();
    PlaneInfo(const PlaneInfo&) = delete;
    PlaneInfo& operator=(const PlaneInfo&) = delete;

    static bool create(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);

    void refresh();

    SpriteContainer* layer;
    Watched<Sprite> numLanded;
    Watched<Sprite> bestScore;
    Watched<Sprite> landingRequirement;
    // Every landing heard, whichever manager sent it.
    std::uint32_t landed = 0;

private:
    void onPlaneSelected(const EventPlaneSelectedArgListType& args);
    void onLand(const EventLandPlaneArgListType& args);
    void onCollision(const EventCollisionOccurredArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    int selectedConnection_ = 0;
    int landConnection_ = 0;
    int collisionConnection_ = 0;
    int layerConnection_ = 0;
};

} // namespace screenItems
} // namespace kesto
