/*
 * Lets a thumb sprite, dragged along a track, show and set float values held in a shared table.
 * The constructor works out the span of movement in the thumb's container and hooks the slider to
 * the thumb's drag, refresh and detach. A drag turns the thumb's place into a value and writes it
 * to each bound setter; an update event goes the other way and places the thumb from the first
 * bound getter. Both ways use the same range and inversion, so a change to one needs the matching
 * change in the other.
 */
#include "screen_items/slider.h"

#include "core/event.h"
#include "core/float_convert.h"
#include "core/xml_element.h"
#include "scene/containers/point_conversion.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "screen_items/slider_value.h"
#include "screen_items/value_table.h"
#include "script/name_expression.h"
#include "script/scene_events.h"

#include <algorithm>
#include <utility>

namespace kesto::screenItems {
namespace {

// The ends are never handed out exactly: single-precision constants.
constexpr float kLowestValue = 0.000001f;
constexpr float kHighestValue = 0.999999f;

// A value that is not a number counts as the lowest.
float clampSliderValue(float value)
{
    if (!(value > kLowestValue))
        return kLowestValue;
    return value >= kHighestValue ? kHighestValue : value;
}

int sliderAttachmentTypeId()
{
    // The id is drawn once, on the first call, and shared by all sliders.
    static const int id = newAttachmentTypeId();
    return id;
}

// The path of the attribute, resolved once in the loading layer.
Sprite* findPart(const XmlElement* element, const char* attributeName, SpriteContainer* layer,
                 SpriteContainer** outContainer)
{
    *outContainer = nullptr;
    ObjectRef path(element->readText(attributeName));
    Sprite* sprite = path.resolve(Context{layer, nullptr, nullptr}, outContainer);
    if (!sprite)
        *outContainer = nullptr;
    return sprite;
}

} // namespace

Slider::Slider(SpriteContainer* layer, const Parts& parts, int verticalSetting, bool invert, std::string attribute,
               unsigned values)
    : layer(layer), trackLayer(parts.track ? parts.trackLayer : parts.fillLayer),
      track(parts.track ? parts.track : parts.fill), thumbLayer(parts.thumbLayer), thumb(parts.thumb),
      fill(parts.fill), fillLayer(parts.fillLayer), values(values), invert(invert), attribute(std::move(attribute))
{
    // The connections, the drag callbacks and the attachment hooks all hold this object's address,
    // so the destructor has to undo each of them.
    Event<EventUpdateSliderArgListType>::connect(this, &Slider::onUpdate, updateConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &Slider::onLayerDestroyed, layerConnection_);

    attachment_ = newAttachedObject(sliderAttachmentTypeId(), "slider", this);
    if (fill)
        attachment_->setPreDrawHook([this](Sprite*, const AttachedObject*, bool) { cropFill(); });
    attachment_->setRefreshHook([this](Sprite*, const AttachedObject*) { followTrack(); });
    // The thumb may go before the slider's containers: the slider then
    // forgets it and lets the track go.
    attachment_->setDetachedHook([](Sprite* host, const AttachedObject* record) {
        // While the destructor runs, attachment_ is already null, so the comparison fails and only
        // the record is freed. In the other case the thumb itself is going, and the slider must
        // drop it first.
        auto* slider = static_cast<Slider*>(record->data);
        if (slider->attachment_ == record)
            slider->forgetThumb(host);
        freeAttachedObject(record);
    });
    thumb->pushAttached(attachment_);

    // Pointer events that reach the track go to the thumb.
    track->dragChildContainer = thumbLayer;
    track->dragChild = thumb;

    // The direction is judged on the track's screen bounds, before they are converted to the
    // thumb's container. A track 200 wide and 20 high gives a horizontal slider, and so does a
    // square one. The differences are taken in long long so that extreme edges cannot overflow.
    track->getScreenBounds(range);
    vertical = verticalSetting >= 0 ? verticalSetting != 0
                                    : static_cast<long long>(range.bottom) - range.top >
                                          static_cast<long long>(range.right) - range.left;
    range = convertRect(trackLayer, range, thumbLayer);
    // The range shrinks to a line through the thumb's present place, so a drag can move it along
    // one axis only.
    if (vertical)
        range.left = range.right = floatToInt(thumb->location.x);
    else
        range.top = range.bottom = floatToInt(thumb->location.y);
    // The distance from the track's location to the range's left and bottom edges is kept, so that
    // followTrack can find the range again after the track moves.
    offsetX = saturate(static_cast<std::int64_t>(range.left) - floatToInt(track->location.x));
    offsetY = saturate(static_cast<std::int64_t>(range.bottom) - floatToInt(track->location.y));

    thumb->setDraggable(kDragMove, DragLimits{range}, [this](Sprite* dragged) { onDrag(dragged); },
                        [](Sprite*) {}, [](Sprite*) {});
    placeThumb();
}

Slider::~Slider()
{
    // The drag is stopped before the callbacks are cleared, since they point into this slider.
    if (Sprite* held = thumb.get()) {
        held->stopDragging();
        held->onDragMove = nullptr;
        held->onDragStart = nullptr;
        held->onDragEnd = nullptr;
    }
    // The track is released only if it still forwards to this thumb; another owner may have set a
    // different one.
    if (track && track->dragChild == thumb.get()) {
        track->dragChildContainer = nullptr;
        track->dragChild = nullptr;
    }
    // The member is emptied before the detach, so that the detached hook does not take this for
    // the loss of the thumb. With no thumb left, the record is freed directly.
    if (AttachedObject* record = std::exchange(attachment_, nullptr)) {
        if (thumb)
            thumb->detach(record);
        else
            freeAttachedObject(record);
    }
    Event<EventUpdateSliderArgListType>::disconnect(updateConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
}

bool Slider::create(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    if (*userData || !element->findAttribute("tick") || !element->findAttribute("value"))
        return false;
    Parts parts;
    // Each part is looked up on its own, and its container is kept with it, because the parts may
    // lie in different layers.
    parts.track = findPart(element, "track", document, &parts.trackLayer);
    parts.fill = findPart(element, "fill", document, &parts.fillLayer);
    parts.thumb = findPart(element, "tick", document, &parts.thumbLayer);
    // A thumb that is its own track would take its own events.
    if (!parts.thumb || (!parts.track && !parts.fill) || parts.thumb == (parts.track ? parts.track : parts.fill))
        return false;
    // Left at -1, the direction comes from the track's shape. An attribute that is present decides
    // it: 0 is horizontal, any other number vertical.
    int vertical = -1;
    if (element->findAttribute("vertical")) {
        element->readInt("vertical", vertical, 0);
        vertical = vertical != 0 ? 1 : 0;
    }
    int invert = 0;
    element->readInt("invert", invert, 0);
    std::string attribute = NameExpression(element->readText("attribute")).expand(document, "", "");
    *userData = new Slider(document, parts, vertical, invert != 0, std::move(attribute),
                           parseSliderValueList(element->readText("value")));
    return false;
}

void Slider::placeThumb()
{
    if (!thumb)
        return;
    float value = 0.0f;
    // Only the first bound value is shown, though a drag sets them all. Without an entry or a
    // getter the value stays 0 and is clamped to the low end.
    if (const SliderValue* entry = sliderValues().first(values))
        if (entry->get)
            value = entry->get();
    value = clampSliderValue(value);
    if (invert)
        value = 1.0f - value;
    // Vertical values grow upwards from the bottom edge: with top 100, bottom 300 and value 0.25
    // the thumb goes to y 250, or to 150 when inverted.
    if (vertical) {
        float span = static_cast<float>(static_cast<long long>(range.bottom) - range.top);
        thumb->location = {static_cast<float>(range.left),
                           static_cast<float>(static_cast<long long>(range.bottom) - floatToInt(span * value))};
    } else {
        float span = static_cast<float>(static_cast<long long>(range.right) - range.left);
        thumb->location = {static_cast<float>(static_cast<long long>(range.left) + floatToInt(span * value)),
                           static_cast<float>(range.top)};
    }
}

float Slider::valueAtThumb() const
{
    float value = 0.0f;
    if (vertical) {
        float span = static_cast<float>(static_cast<long long>(range.bottom) - range.top);
        // A range without length would divide by zero, so the value stays 0 there. Otherwise this
        // reverses placeThumb: y 250 between 100 and 300 gives 50 / 200 = 0.25.
        if (span != 0.0f)
            value = (static_cast<float>(range.bottom) - thumb->location.y) / span;
    } else {
        float span = static_cast<float>(static_cast<long long>(range.right) - range.left);
        if (span != 0.0f)
            value = (thumb->location.x - static_cast<float>(range.left)) / span;
    }
    value = clampSliderValue(value);
    return invert ? 1.0f - value : value;
}

void Slider::onDrag(Sprite* dragged)
{
    // The value is read from this slider's thumb, so a call for another sprite is ignored.
    if (dragged != thumb.get())
        return;
    float value = valueAtThumb();
    if (!attribute.empty())
        dragged->setAttribute(attribute, value);
    // The value goes to each entry in the mask; one without a setter is only shown, not changed.
    sliderValues().forEach(values, [value](const SliderValue& entry) {
        if (entry.set)
            entry.set(value);
    });
}

void Slider::followTrack()
{
    if (!track || !thumb)
        return;
    int x = saturate(static_cast<std::int64_t>(offsetX) + floatToInt(track->location.x));
    int y = saturate(static_cast<std::int64_t>(offsetY) + floatToInt(track->location.y));
    // This runs on each refresh of the thumb, so an unmoved track ends it here and the thumb's
    // place is left alone.
    if (x == range.left && y == range.bottom)
        return;
    // Both edges of an axis move by the same amount, which keeps the length: if the track moves
    // from x 40 to 60, a range of 50 to 250 becomes 70 to 270.
    int dx = saturate(static_cast<std::int64_t>(x) - range.left);
    int dy = saturate(static_cast<std::int64_t>(y) - range.bottom);
    auto shift = [](int edge, int by) { return saturate(static_cast<std::int64_t>(edge) + by); };
    range = {shift(range.left, dx), shift(range.right, dx), shift(range.top, dy), shift(range.bottom, dy)};
    // The limits move first and the thumb is then placed from its value, so it ends at the right
    // spot on the new range.
    thumb->dragLimits = DragLimits{range};
    thumb->applyDragLimits();
    placeThumb();
}

void Slider::cropFill()
{
    if (!thumb || !fill || !thumb->visible)
        return;
    fill->visible = true;
    IntRect thumbBounds;
    IntRect fillBounds;
    thumb->getScreenBounds(thumbBounds);
    fill->getScreenBounds(fillBounds);
    IntRect crop;
    // The crops of the two directions differ by a texel on purpose: they are
    // what the data was drawn against.
    if (vertical) {
        // The fill is cut at the middle of the thumb. With the thumb from 140 to 160 and the fill
        // from 100 to 300, the middle is 150 and the top crop 50; inverted, the bottom crop is 150
        // - 300 + 1 = -149.
        int middle = saturate((static_cast<std::int64_t>(thumbBounds.top) + thumbBounds.bottom) / 2);
        if (invert)
            crop.bottom = saturate(static_cast<std::int64_t>(middle) - fillBounds.bottom + 1);
        else
            crop.top = saturate(static_cast<std::int64_t>(middle) - fillBounds.top);
    } else {
        int middle = saturate((static_cast<std::int64_t>(thumbBounds.left) + thumbBounds.right) / 2);
        if (invert)
            crop.left = std::max(0, saturate(static_cast<std::int64_t>(middle) - fillBounds.left));
        else
            crop.right = std::min(0, saturate(static_cast<std::int64_t>(middle) - fillBounds.right));
    }
    fill->setSourceRect(crop);
}

void Slider::forgetThumb(Sprite* host)
{
    // The hook frees the record right after this call, so the pointer is dropped here to keep the
    // destructor from freeing it again.
    attachment_ = nullptr;
    // The watch of the thumb may already be empty.
    if (track && track->dragChild == host) {
        track->dragChildContainer = nullptr;
        track->dragChild = nullptr;
    }
    thumb = nullptr;
}

void Slider::onUpdate(const EventUpdateSliderArgListType& args)
{
    // Ids are bits, so one event can name several values at once: id 6 reaches a slider bound to 2
    // or to 4.
    if (args.id & values)
        placeThumb();
}

void Slider::onLayerDestroyed(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer || args.container == trackLayer || args.container == thumbLayer)
        delete this;
}

} // namespace kesto::screenItems
