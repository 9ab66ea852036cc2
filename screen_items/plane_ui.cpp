/*
 * Ties the control panel of the selected plane to one process-wide set of pending orders.
 * Selecting a plane copies its targets into the orders and moves the needle, sliders and quadrant
 * button to match. From then on the needle and the sliders write only to the orders and raise a
 * changed flag, and the texts show the orders rather than the plane. The plane itself gets the
 * flagged orders when the update event arrives. The slider values must be registered before a
 * plane is selected, because the selection handler uses their bits to refresh the sliders.
 */
#include "screen_items/plane_ui.h"

#include "core/event.h"
#include "core/float_convert.h"
#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/airplane.h"
#include "screen_items/plane_events.h"
#include "screen_items/radio_group.h"
#include "screen_items/slider_value.h"
#include "script/scene_events.h"

#include <numbers>

namespace kesto::screenItems {
namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;
// A whole turn of the needle in float, so that a needle turned by a float
// quarter turn reads exactly 90 degrees.
constexpr float kNeedleTurn = 6.2831855f;

// Turns the ordered altitude into a slider position. With halfAlt 100 and maxAlt 299 the span is
// 200, so an order of 150 gives 0.25, and maxAlt itself gives 0.995, just under 1. Without a
// selected plane the slider rests at 0.
float altitudeShare()
{
    const PlaneOrders& orders = planeOrders();
    const PlaneManager::Airplane* plane = orders.selectedPlane;
    if (!plane)
        return 0.0f;
    double span = static_cast<double>(plane->model.maxAlt) - plane->model.halfAlt + 1.0;
    return static_cast<float>((orders.altitude - static_cast<double>(plane->model.halfAlt)) / span);
}

// The inverse of altitudeShare: with halfAlt 100 and maxAlt 299, a share of 0.25 becomes 0.25 *
// 200 + 100 = 150. The plane's own target stays as it is until onUpdatePlane runs; the event fired
// here only makes the panel rewrite its texts.
void setAltitudeShare(float share)
{
    PlaneOrders& orders = planeOrders();
    const PlaneManager::Airplane* plane = orders.selectedPlane;
    orders.altitude = 0;
    if (plane) {
        double span = static_cast<double>(plane->model.maxAlt) - plane->model.halfAlt + 1.0;
        orders.altitude = floatToInt(share * span + plane->model.halfAlt);
    }
    orders.altitudeChanged = true;
    fireEvent<EventUpdatePlaneDisplayArgListType>(0);
}

// The speeds run from the model's least speed to one past its most.
double speedSpan(const PlaneManager::Airplane& plane)
{
    return static_cast<double>(plane.model.maxVel) + 1.0 - plane.model.approachCap;
}

float speedShare()
{
    const PlaneOrders& orders = planeOrders();
    const PlaneManager::Airplane* plane = orders.selectedPlane;
    // The span is tested before the division below, so a model whose speed range is empty or
    // reversed reads 0 instead of dividing by zero.
    if (!plane || !(speedSpan(*plane) > 0.0))
        return 0.0f;
    return static_cast<float>((orders.speed - static_cast<double>(plane->model.approachCap)) / speedSpan(*plane));
}

void setSpeedShare(float share)
{
    PlaneOrders& orders = planeOrders();
    const PlaneManager::Airplane* plane = orders.selectedPlane;
    // With approachCap 100 and maxVel 199 the span is 100, so a share of 0.5 orders 150. Without a
    // plane there is no range to map onto and the order becomes 0.
    orders.speed = plane ? floatToInt(plane->model.approachCap + share * speedSpan(*plane)) : 0;
    orders.speedChanged = true;
    fireEvent<EventUpdatePlaneDisplayArgListType>(0);
}

// The result is null when the reference leads to no string sprite. The panel then works without
// that text, since showOnly skips null.
StringSprite* textSprite(const XmlElement* element, const char* key, const Context& inLayer)
{
    return dynamic_cast<StringSprite*>(
        ObjectRef(element->readText(key), StringSprite::registeredKindId()).resolveTyped(inLayer));
}

// Only the literal is shown: the sprite's own entry is left out.
void showOnly(Sprite* sprite, const std::u16string& text)
{
    // The panel's text fields are watched as plain sprites. This cast relies on textSprite having
    // checked the type before they were stored.
    auto* label = static_cast<StringSprite*>(sprite);
    if (!label)
        return;
    setSuffixText(label, text);
    if (label->showEntryText) {
        label->showEntryText = false;
        label->dirty = true;
    }
}

void showNumber(Sprite* sprite, int value)
{
    std::u16string text;
    appendSignedNumber(text, value, u",", 0);
    showOnly(sprite, text);
}

} // namespace

// The slider callbacks take no panel or plane argument, so they can reach the orders only through
// this shared instance, made on the first call.
PlaneOrders& planeOrders()
{
    static PlaneOrders orders;
    return orders;
}

// Clears the pointer only when it is this plane, so losing another plane leaves the selection
// alone. The slider callbacks and the update handler dereference the pointer, so this has to run
// before the selected plane is freed.
void forgetPlaneOrders(const PlaneManager::Airplane* plane)
{
    PlaneOrders& orders = planeOrders();
    if (orders.selectedPlane == plane)
        orders.selectedPlane = nullptr;
}

void registerPlaneValues()
{
    PlaneOrders& orders = planeOrders();
    // Finding "altitude" stands for both values, as they are registered together. A repeated call
    // leaves the stored bits as they are.
    if (findSliderValue("altitude") != 0)
        return;
    orders.altitudeBit = registerSliderValue("altitude", altitudeShare, setAltitudeShare);
    orders.speedBit = registerSliderValue("speed", speedShare, setSpeedShare);
}

PlaneUI::PlaneUI(SpriteContainer* owner, const XmlElement* element, DocumentLoader*) : layer(owner)
{
    Context inLayer{layer, nullptr, nullptr};
    SpriteContainer* needleLayer = nullptr;
    needle = ObjectRef(element->readText("compass_needle")).resolve(inLayer, &needleLayer);
    if (needle) {
        DragLimits limits;
        // The callback below captures this panel, so the destructor has to take it off the needle
        // again.
        limits.turnRate = -1.0f;
        needle->setDraggable(kDragRotate, limits, [this](Sprite* turned) { onNeedleTurned(turned); }, nullptr,
                             nullptr);
    }
    std::string compassText = element->readText("compass");
    if (!compassText.empty())
        compass = ObjectRef(compassText).resolve(inLayer);
    if (compass && needle) {
        // The child and its container are set as a pair. The needle may stand in another layer
        // than the panel; when the lookup names none, the panel's own layer is used.
        compass->dragChildContainer = needleLayer ? needleLayer : layer;
        compass->dragChild = needle;
    }
    heading = textSprite(element, "heading", inLayer);
    altitude = textSprite(element, "altitude", inLayer);
    speed = textSprite(element, "speed", inLayer);
    callsign = textSprite(element, "callsign", inLayer);
}

PlaneUI::~PlaneUI()
{
    Event<EventUpdatePlaneArgListType>::disconnect(updateConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    Event<EventPlaneSelectedArgListType>::disconnect(selectedConnection_);
    Event<EventUpdatePlaneDisplayArgListType>::disconnect(displayConnection_);
    // The needle and the compass may stand in a layer that stays.
    if (needle)
        needle->setDraggable(0, DragLimits{}, nullptr, nullptr, nullptr);
    // Unlinks the compass only while it still points at this needle, so a link made since then to
    // another sprite survives.
    if (compass && compass->dragChild == needle.get()) {
        compass->dragChildContainer = nullptr;
        compass->dragChild = nullptr;
    }
    PlaneOrders& orders = planeOrders();
    // The reset drops the selection, the orders and the changed flags, but the two bits must
    // outlive the panel: registerPlaneValues does not register twice, so a later panel could not
    // get them back.
    unsigned altitudeBit = orders.altitudeBit;
    unsigned speedBit = orders.speedBit;
    orders = PlaneOrders{};
    orders.altitudeBit = altitudeBit;
    orders.speedBit = speedBit;
}

bool PlaneUI::create(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader, void** userData)
{
    if (*userData)
        return false;
    auto* ui = new PlaneUI(document, element, loader);
    // The group's setup lists run while it is built and may take the layer;
    // the panel listens only once the group stands.
    Watched<SpriteContainer> loading(document);
    if (const XmlElement* child = element->firstChild) {
        // The group gets a slot of its own, because userData is reserved for the panel and is
        // filled only at the end. Only the first child element is read.
        void* slot = nullptr;
        RadioGroup::create(child, document, loader, &slot);
        ui->quadrantGroup = static_cast<RadioGroup*>(slot);
    }
    // If the layer went during the build, the group went with it, so the pointer is dropped. The
    // panel was not yet listening for the layer's end and has to be deleted here.
    if (loading.lost()) {
        ui->quadrantGroup = nullptr;
        delete ui;
        return false;
    }
    Event<EventUpdatePlaneArgListType>::connect(ui, &PlaneUI::onUpdatePlane, ui->updateConnection_);
    Event<EventDestroyingLayerArgListType>::connect(ui, &PlaneUI::onDestroyingLayer, ui->layerConnection_);
    Event<EventPlaneSelectedArgListType>::connect(ui, &PlaneUI::onPlaneSelected, ui->selectedConnection_);
    Event<EventUpdatePlaneDisplayArgListType>::connect(ui, &PlaneUI::onUpdateDisplay, ui->displayConnection_);
    ui->refreshTexts();
    *userData = ui;
    return false;
}

// Without a selected plane the texts keep what they last showed.
void PlaneUI::refreshTexts()
{
    const PlaneOrders& orders = planeOrders();
    if (!orders.selectedPlane)
        return;
    showOnly(callsign, orders.selectedPlane->callsign);
    showNumber(speed, orders.speed);
    showNumber(altitude, orders.altitude);
    showNumber(heading, orders.heading);
}

void PlaneUI::onNeedleTurned(Sprite* turned)
{
    PlaneOrders& orders = planeOrders();
    // Radians to whole degrees: a quarter turn of 1.5707964 gives 90.
    orders.heading = floatToInt(turned->angle * 360.0f / kNeedleTurn);
    orders.headingChanged = true;
    refreshTexts();
}

// The plane is stored first and each order is set before its slider event, because the share
// callbacks compute from both. The changed flags are not cleared, but the orders now hold the new
// plane's own targets, so a flag left from the previous plane sends back this plane's values in
// whole numbers.
void PlaneUI::onPlaneSelected(const EventPlaneSelectedArgListType& args)
{
    PlaneOrders& orders = planeOrders();
    PlaneManager::Airplane* plane = args.plane;
    orders.selectedPlane = plane;
    if (plane) {
        if (needle)
            needle->angle = static_cast<float>(plane->targetHeading * kTurn / 360.0);
        orders.altitude = floatToInt(plane->targetAltitude);
        fireEvent<EventUpdateSliderArgListType>(orders.altitudeBit);
        orders.speed = floatToInt(plane->targetSpeed);
        fireEvent<EventUpdateSliderArgListType>(orders.speedBit);
        orders.heading = floatToInt(plane->targetHeading);
        // A quadrant without a button of its own selects none.
        RadioGroup* group = quadrantGroup;
        // The sign is tested before the cast, as a negative quadrant would turn into a huge index.
        // With four members, quadrants 0 to 3 pass and 4 selects nothing.
        if (group && plane->quadrant >= 0 && static_cast<std::size_t>(plane->quadrant) < group->members.size()) {
            Watched<SpriteContainer> inLayer(layer);
            if (Sprite* member = group->members[static_cast<std::size_t>(plane->quadrant)].get())
                group->select(Context{group->layer, member, nullptr});
            // Selecting a button can end the layer, and onDestroyingLayer then deletes this panel.
            // Only locals may be used until this test has passed.
            if (inLayer.lost())
                return;
        }
    }
    refreshTexts();
}

void PlaneUI::onUpdateDisplay(const EventUpdatePlaneDisplayArgListType&)
{
    refreshTexts();
}

// Orders that were never touched leave the plane's targets alone. The flags stay raised, so each
// later update writes those orders again.
void PlaneUI::onUpdatePlane(const EventUpdatePlaneArgListType&)
{
    const PlaneOrders& orders = planeOrders();
    PlaneManager::Airplane* plane = orders.selectedPlane;
    if (!plane)
        return;
    if (orders.altitudeChanged)
        plane->targetAltitude = static_cast<float>(orders.altitude);
    if (orders.speedChanged)
        plane->targetSpeed = static_cast<float>(orders.speed);
    if (orders.headingChanged)
        plane->targetHeading = static_cast<float>(orders.heading);
}

void PlaneUI::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer)
        delete this;
}

} // namespace kesto::screenItems
