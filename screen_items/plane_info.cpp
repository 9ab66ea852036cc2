/*
 * Keeps three string sprites of a layer in step with the plane game. The constructor connects the
 * events, looks up the sprites and writes the first texts; after that landings and collisions
 * rewrite the count and the best score, and a selection rewrites the landing requirement. The
 * count is the object's own tally, while the best figures are read from the active profile, where
 * the plane manager stores them on completion. The object deletes itself when its layer is
 * destroyed.
 */
#include "screen_items/plane_info.h"

#include "core/event.h"
#include "core/float_convert.h"
#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/airplane.h"
#include "screen_items/plane_events.h"
#include "script/scene_events.h"
#include "state/high_scores_section.h"
#include "state/profile.h"

#include <cstdio>

namespace kesto::screenItems {
namespace {

constexpr std::uint32_t kSecondsPerHour = 3600;
constexpr std::uint32_t kSecondsPerMinute = 60;
constexpr std::size_t kMaxRequirementLength = 64;

// A missing score reads 0 and is not created.
std::uint32_t storedScore(const char* type)
{
    const auto* scores = activeSection<profileSections::HighScores>();
    if (!scores)
        return 0;
    auto found = scores->scores.find(type);
    return found != scores->scores.end() ? found->second : 0;
}

// Each char becomes one UTF-16 unit, which is right only for ASCII text such as the requirement
// line.
std::u16string widened(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

} // namespace

// Minutes are padded to two digits only behind an hour: 3725 seconds give "1:02:05", while 65 give
// "1:05".
std::u16string formatClockText(std::uint32_t seconds)
{
    std::u16string text;
    std::uint32_t hours = seconds / kSecondsPerHour;
    std::uint32_t minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    if (hours > 0) {
        appendPaddedNumber(text, hours, 1);
        text += u':';
        appendPaddedNumber(text, minutes, 2);
    } else {
        appendPaddedNumber(text, minutes, 1);
    }
    text += u':';
    appendPaddedNumber(text, seconds % kSecondsPerMinute, 2);
    return text;
}

// The division drops the rest, so 59999 ms read "0:59".
std::u16string formatMilliseconds(std::uint32_t milliseconds)
{
    return formatClockText(milliseconds / 1000);
}

PlaneInfo::PlaneInfo(SpriteContainer* owner, const XmlElement* element) : layer(owner)
{
    Event<EventPlaneSelectedArgListType>::connect(this, &PlaneInfo::onPlaneSelected, selectedConnection_);
    Event<EventLandPlaneArgListType>::connect(this, &PlaneInfo::onLand, landConnection_);
    Event<EventCollisionOccurredArgListType>::connect(this, &PlaneInfo::onCollision, collisionConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &PlaneInfo::onDestroyingLayer, layerConnection_);
    Context inLayer{layer, nullptr, nullptr};
    // Only string sprites pass the cast and others leave the watch null, so the static casts in
    // refresh and onPlaneSelected hold after a null check.
    auto text = [element, &inLayer](const char* key) {
        return dynamic_cast<StringSprite*>(
            ObjectRef(element->readText(key), StringSprite::registeredKindId()).resolveTyped(inLayer));
    };
    numLanded = text("num_landed");
    bestScore = text("best_score");
    landingRequirement = text("landing_requirement");
    // Runs last, because it writes into the sprites looked up just above.
    refresh();
}

PlaneInfo::~PlaneInfo()
{
    Event<EventPlaneSelectedArgListType>::disconnect(selectedConnection_);
    Event<EventLandPlaneArgListType>::disconnect(landConnection_);
    Event<EventCollisionOccurredArgListType>::disconnect(collisionConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
}

bool PlaneInfo::create(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    // An object already held in userData is kept, so a repeated call makes no second one that
    // would count landings again.
    if (!*userData)
        *userData = new PlaneInfo(document, element);
    return false;
}

void PlaneInfo::refresh()
{
    if (auto* count = static_cast<StringSprite*>(numLanded.get())) {
        setNumberText(3, count, landed, u",", 0);
        count->showEntryText = true;
    }
    if (auto* best = static_cast<StringSprite*>(bestScore.get())) {
        // A stored count of 12 and a time of 330000 ms read "Best Score: 12 / 5:30".
        std::u16string text = u"Best Score: ";
        appendPaddedNumber(text, storedScore("landed"), 1);
        text += u" / " + formatMilliseconds(storedScore("time"));
        setSuffixText(best, text);
    }
}

void PlaneInfo::onPlaneSelected(const EventPlaneSelectedArgListType& args)
{
    auto* requirement = static_cast<StringSprite*>(landingRequirement.get());
    if (!requirement)
        return;
    if (args.plane) {
        const PlaneModel& model = args.plane->model;
        // The fixed text takes 52 characters and a long long at most 20, so 93 with the terminator
        // fit. The cut to 64 afterwards leaves 12 characters for both numbers.
        char text[96];
        // The shown centre lies below the model's figure by the tolerance, so the top of the band
        // is that figure: a halfAlt of 10 reads "8 +/-2".
        std::snprintf(text, sizeof text, "Required Altitude: %lld +/-2       Required Speed: %lld +/-5",
                      static_cast<long long>(model.halfAlt) - 2,
                      static_cast<long long>(floatToInt(model.approachSpeed)) - 5);
        setSuffixText(requirement, widened(text).substr(0, kMaxRequirementLength));
        requirement->showEntryText = false;
    } else {
        setSuffixText(requirement, std::u16string());
        requirement->showEntryText = true;
    }
    requirement->dirty = true;
}

void PlaneInfo::onLand(const EventLandPlaneArgListType&)
{
    ++landed;
    refresh();
}

void PlaneInfo::onCollision(const EventCollisionOccurredArgListType&)
{
    refresh();
}

void PlaneInfo::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // The destructor disconnects the events; no member may be used after the delete.
    if (args.container == layer)
        delete this;
}

} // namespace kesto::screenItems
