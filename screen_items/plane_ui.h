#pragma once

#include "screen_items/plane_manager.h"
#include "script/watched.h"

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
class StringSprite;
struct EventDestroyingLayerArgListType;
struct EventPlaneSelectedArgListType;
struct EventUpdatePlaneArgListType;
struct EventUpdatePlaneDisplayArgListType;
struct XmlElement;

namespace screenItems {

class RadioGroup;

// The orders the player gives the selected plane. They wait here until
// `update_plane` sends the touched ones; the flags stay set until a plane
// UI goes.
struct PlaneOrders {
    PlaneManager::Airplane* selectedPlane = nullptr;
    int altitude = 0;
    int speed = 0;
    int heading = 0;
    bool altitudeChanged = false;
    bool speedChanged = false;
    bool headingChanged = false;
    unsigned altitudeBit = 0;
    unsigned speedBit = 0;
};

PlaneOrders& planeOrders();
// A plane that goes is no longer the one the orders are for.
void forgetPlaneOrders(const PlaneManager::Airplane* plane);
// The float values "altitude" and "speed" of the selected plane, once per
// process.
void registerPlaneValues();

// The layer item "plane_ui": the control panel of the selected plane, a
// compass needle for the heading, the sliders of "altitude" and "speed", a
// radio group for the label's quadrant and four texts. It lives until its
// layer goes.
class PlaneUI {
public:
    PlaneUI(SpriteContainer* layer, const XmlElement* element, DocumentLoader* loader);
    ~PlaneUI();
    PlaneUI(const PlaneUI&) = delete;
    PlaneUI& operator=(const PlaneUI&) = delete;

    static bool create(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);

    // The selected plane's call sign and the pending orders.
    void refreshTexts();

    SpriteContainer* layer;
    Watched<Sprite> compass;
    Watched<Sprite> needle;
    Watched<Sprite> callsign;
    Watched<Sprite> altitude;
    Watched<Sprite> speed;
    Watched<Sprite> heading;
    // The quadrant buttons, the first for quadrant 0; it goes with the layer.
    RadioGroup* quadrantGroup = nullptr;

private:
    void onNeedleTurned(Sprite* turned);
    void onUpdatePlane(const EventUpdatePlaneArgListType& args);
    void onPlaneSelected(const EventPlaneSelectedArgListType& args);
    void onUpdateDisplay(const EventUpdatePlaneDisplayArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    int updateConnection_ = 0;
    int layerConnection_ = 0;
    int selectedConnection_ = 0;
    int displayConnection_ = 0;
};

} // namespace screenItems
} // namespace kesto
