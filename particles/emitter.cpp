/*
 * Turns an emitter document into the numbers that emission and drawing work from. The constructor
 * requests the file, poll passes the parsed root to read once it has arrived, and read fills the
 * fields element by element before decideKind picks the record type from the result. Spreads are
 * kept as a minimum and a range, so that a new particle needs only the minimum plus a random share
 * of the range. The path built from the file name identifies the request, so the name must stay
 * the same while one is outstanding.
 */
#include "particles/emitter.h"

#include "core/bool_attribute.h"
#include "core/file_loader.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "particles/emitter_templates.h"
#include "scene/containers/color_attribute.h"
#include "script/context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace kesto {
namespace {

// Every instance allocates max records at once; a damaged count must not
// claim gigabytes. Far more particles than an emitter draws in a frame.
constexpr std::uint32_t kMaxEmitterParticles = 65536;

// A flag that only ever sets its field: absent or zero leaves it.
void setWhenNonZero(const XmlElement& element, const char* attributeName, bool& field)
{
    if (getBoolAttribute(&element, attributeName, false))
        field = true;
}

// The maximum attribute minus the minimum; 0 without the maximum.
void readDegreesRange(const XmlElement& element, const char* minName, const char* maxName, float& min, float& range)
{
    element.readDegrees(minName, min, 0.0f);
    float max = 0.0f;
    // A maximum below the minimum gives a negative range, which still works: 30 down to 10 is a
    // range of -20, and a random half of it added to 30 gives 20.
    range = element.readDegrees(maxName, max, 0.0f) ? max - min : 0.0f;
}

void readFloatRange(const XmlElement& element, const char* minName, const char* maxName, float& min, float& range)
{
    element.readFloat(minName, min, 0.0f);
    float max = 0.0f;
    range = element.readFloat(maxName, max, 0.0f) ? max - min : 0.0f;
}

// Times cannot spread below their minimum: a maximum under it gives no
// range rather than a wrapped one of some fifty days.
void readTimeRange(const XmlElement& element, const char* minName, const char* maxName, std::uint32_t& min,
                   std::uint32_t& range)
{
    element.readMilliseconds(minName, min, 0);
    std::uint32_t max = 0;
    range = element.readMilliseconds(maxName, max, 0) && max > min ? max - min : 0;
}

// Per byte, the smaller of the two colours and the difference to the larger.
void colorRange(std::uint32_t first, std::uint32_t second, std::uint32_t& min, std::uint32_t& range)
{
    min = 0;
    range = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t a = (first >> shift) & 0xFFu;
        std::uint32_t b = (second >> shift) & 0xFFu;
        min |= std::min(a, b) << shift;
        // Working byte by byte keeps a difference from borrowing from the next channel. 0xFFFF0000
        // and 0xFF0000FF give the minimum 0xFF000000 and the range 0x00FF00FF, so red and blue
        // later vary independently.
        range |= (std::max(a, b) - std::min(a, b)) << shift;
    }
}

std::uint32_t childColor(const XmlElement& element, const char* childName, std::uint32_t absent)
{
    const XmlElement* child = element.findChild(childName);
    // The absent value stands in for a missing child element only; a child that exists is always
    // read for its own colour.
    return child ? readColor(*child, "color", Context{}, 0) : absent;
}

} // namespace

Emitter::Emitter(std::string file) : fileName(std::move(file))
{
    // Only a request reported as outstanding sets the flag; with any other result poll returns
    // false at once and reads nothing.
    pending = FileLoader::request(defaultLoadOptions(), documentPath().c_str()) == kLoadPending;
}

Emitter::~Emitter()
{
    if (pending)
        FileLoader::cancel(documentPath().c_str());
    forgetEmitterFile(fileName, this);
}

std::string Emitter::documentPath() const
{
    return "kesto_win\\emitters\\" + fileName + ".kem";
}

bool Emitter::poll()
{
    if (!pending)
        return false;
    // A document that cannot be fetched or parsed ends the load with the
    // defaults, so that nothing waits for it for ever.
    return receivePendingDocument(documentPath().c_str(), pending, [this](const XmlElement* root) { read(root); });
}

// The root must not be null. Children with unknown names are passed over.
void Emitter::read(const XmlElement* root)
{
    for (const XmlElement* child = root->firstChild; child; child = child->nextSibling) {
        const XmlElement& element = *child;
        if (std::strcmp(element.name, "particles") == 0) {
            readParticles(element);
        } else if (std::strcmp(element.name, "emit") == 0) {
            readDegreesRange(element, "heading", "max_heading", heading, headingRange);
            readFloatRange(element, "speed", "max_speed", speed, speedRange);
            setWhenNonZero(element, "change_display", changeDisplay);
        } else if (std::strcmp(element.name, "rotation") == 0) {
            readDegreesRange(element, "angle", "max_angle", angle, angleRange);
            readDegreesRange(element, "speed", "max_speed", spin, spinRange);
            setWhenNonZero(element, "orient_to_velocity", orientToVelocity);
            setWhenNonZero(element, "speed_from_angle", speedFromAngle);
        } else if (std::strcmp(element.name, "scale") == 0) {
            element.readFloat("start", startScale, 0.0f);
            element.readFloat("end", endScale, 0.0f);
            // The maximum counts only beside a minimum; without one the factor stays at exactly 1.
            // A minimum of 0.5 and a maximum of 1.5 store a range of 1.
            if (element.readFloat("min_modify", minModify, 0.0f)) {
                float maxModify = 0.0f;
                element.readFloat("max_modify", maxModify, 0.0f);
                modifyRange = maxModify - minModify;
            }
        } else if (std::strcmp(element.name, "lifetime") == 0) {
            readTimeRange(element, "particle", "max_particle", particleLifetime, particleLifetimeRange);
            std::uint32_t fade = 0;
            element.readMilliseconds("fade", fade, 0);
            // The common fade value is the default for fading out only: a fade of 200 without
            // fade_out fades out over 200 ms, while fade_in has to be given itself.
            element.readMilliseconds("fade_out", fadeOut, fade);
            element.readMilliseconds("fade_in", fadeIn, 0);
            readTimeRange(element, "emitter", "max_emitter", emitterLifetime, emitterLifetimeRange);
        } else if (std::strcmp(element.name, "color") == 0) {
            readColors(element);
        } else if (std::strcmp(element.name, "physics") == 0) {
            element.readFloat("inertia", inertia, 0.0f);
            element.readFloat("move_threshold", moveThreshold, 0.0f);
            element.readFloat("friction", friction, 0.0f);
            element.readFloat("field_scale", fieldScale, 0.0f);
            setWhenNonZero(element, "push_field", pushField);
            setWhenNonZero(element, "follow_field", followField);
        }
    }
    // Has to follow the loop, since the decision combines fields from several elements that may
    // come in any order.
    decideKind();
    loaded = true;
}

void Emitter::readParticles(const XmlElement& element)
{
    // Defaults to true here although the field starts as false, so false remains only when the
    // document says so or has no such element.
    drawOnTop = getBoolAttribute(&element, "draw_on_top", true);
    element.readUnsigned("max", max, 0);
    max = std::min(max, kMaxEmitterParticles);
    setWhenNonZero(element, "burst", burst);
    element.readMilliseconds("emit_time", emitTime, 0);
    shape = readShape(element, "type", "point", shapeA, shapeB);
    spriteCanChange_ = getBoolAttribute(&element, "sprite_can_change", false);
}

void Emitter::readColors(const XmlElement& element)
{
    std::uint32_t start1 = childColor(element, "start_color1", 0xFFFFFFFFu);
    // A missing second colour repeats the first, which makes the range zero and the colour exact.
    // With only the second given, the spread runs between opaque white and that colour.
    std::uint32_t start2 = childColor(element, "start_color2", start1);
    std::uint32_t end1 = childColor(element, "end_color1", 0xFFFFFFFFu);
    std::uint32_t end2 = childColor(element, "end_color2", end1);
    colorRange(start1, start2, startColorMin, startColorRange);
    colorRange(end1, end2, endColorMin, endColorRange);
}

// The first match wins: friction or inertia selects physics even when the colours spread as well.
void Emitter::decideKind()
{
    // Takes the absolute value because a range may be negative; anything up to 0.001 counts as no
    // spread.
    auto spreads = [](float range) { return std::fabs(range) > 0.001f; };
    if (friction > 0.0f || inertia > 0.0f)
        kind = EmitterKind::kPhysics;
    else if (spriteCanChange_ || startColorRange != 0 || endColorRange != 0 || changeDisplay)
        kind = EmitterKind::kDisplays;
    else if (particleLifetimeRange != 0 || spreads(angleRange) || spreads(spinRange) || spreads(modifyRange) ||
             orientToVelocity || endColorMin != startColorMin)
        kind = EmitterKind::kRich;
    else
        kind = EmitterKind::kPoints;
}

} // namespace kesto
