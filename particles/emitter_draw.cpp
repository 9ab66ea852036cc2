/*
 * Draws the living particles of an emitter instance, computing scale, colour and fade from each
 * record's age at the moment of drawing. Emitter::draw finds the instance and chooses the routine
 * for the kind: the two simpler kinds make one pass with the instance's display, the others one
 * pass for each sprite their records show. A pass must have begun successfully before it draws
 * quads. An age of zero marks a free record, which is skipped throughout.
 */
#include "core/float_convert.h"
#include "core/lerp_unsigned.h"
#include "particles/emitter.h"
#include "particles/emitter_instance.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace kesto {
namespace {

// Draws quads of one pass: the first sets the render state and binds the
// texture, the others reuse them.
class DrawPass {
public:
    // False when the sprite has nothing to show: the pass draws nothing.
    bool begin(Sprite* shown)
    {
        first_ = true;
        anchor_[0] = anchor_[1] = 0.0f;
        // Fresh for every sprite: the kinds scale what they find there.
        data_ = SpriteDrawData{};
        if (!shown || shown->getBasicDrawData(data_, anchor_) != 2)
            return false;
        // Kept apart because quad overwrites the colour in data_; otherwise one particle's fade
        // would carry over to the next.
        baseColor_ = data_.color;
        return true;
    }
    std::uint32_t baseColor() const { return baseColor_; }

    void quad(KestoPoint position, KestoPoint axis, std::uint32_t color)
    {
        // The draw data is shared by the whole pass, so each quad sets its position, axis and
        // colour afresh.
        data_.x = position.x;
        data_.y = position.y;
        data_.upX = axis.x;
        data_.upY = axis.y;
        data_.color = color;
        data_.applyAnchor(anchor_[0], anchor_[1]);
        if (first_)
            drawSpriteData(data_);
        else
            drawTexturedQuad(data_);
        first_ = false;
    }

private:
    SpriteDrawData data_;
    float anchor_[2] = {0.0f, 0.0f};
    std::uint32_t baseColor_ = 0;
    bool first_ = true;
};

// The share of its lifetime a particle has lived; a tiny one without a lifetime.
float lifeShare(std::uint32_t age, std::uint32_t lifetime)
{
    // Converts before dividing, so 250 of 1000 ms gives 0.25 and not an integer 0. Without a
    // lifetime the tiny share avoids a division by zero and keeps the particle practically at its
    // start scale and colour.
    return lifetime == 0 ? 0.00001f : static_cast<float>(age) / static_cast<float>(lifetime);
}

// Fading in over fadeIn from emission, out over the last fadeOut of the lifetime.
std::uint32_t fadedAlpha(const Emitter& emitter, std::uint32_t alpha, std::uint32_t age, std::uint32_t lifetime)
{
    // An alpha of 200 at age 50 with a fadeIn of 200 gives 50. The test also rules out dividing by
    // a zero fadeIn, and fading in wins where the two fades overlap.
    if (age < emitter.fadeIn)
        return floatToUnsigned(static_cast<double>(alpha) * age / emitter.fadeIn);
    // With a lifetime of 0 this unsigned difference wraps to a huge number, so a particle without
    // a lifetime does not begin to fade out.
    std::uint32_t remaining = lifetime - age;
    if (remaining < emitter.fadeOut)
        return floatToUnsigned(static_cast<double>(alpha) * remaining / emitter.fadeOut);
    return alpha;
}

std::uint32_t withAlpha(std::uint32_t color, std::uint32_t alpha)
{
    // The limit matters: 256 shifted into the top byte would overflow to 0 and make the particle
    // invisible.
    return (color & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24);
}

// One vector carries both values: its length is the scale and its direction the rotation.
KestoPoint turnedAxis(float length, float angle)
{
    KestoPoint axis{0.0f, length};
    axis.rotate(angle);
    return axis;
}

float scaleAt(const Emitter& emitter, float t)
{
    // From 1 to 3 at a share of 0.25 this gives 1.5. The share is not limited, so one above 1 goes
    // past the end scale.
    return emitter.startScale + (emitter.endScale - emitter.startScale) * t;
}

// Lifetime and scale come from the emitter and the colour from the display sprite, so particles of
// the same age differ only in position.
void drawPoints(const Emitter& emitter, const EmitterInstance& instance)
{
    DrawPass pass;
    if (instance.display.lost() || !pass.begin(instance.display.get()))
        return;
    for (const EmitterParticle0& record : instance.particles0) {
        if (record.age == 0)
            continue;
        float t = lifeShare(record.age, emitter.particleLifetime);
        std::uint32_t alpha = fadedAlpha(emitter, pass.baseColor() >> 24, record.age, emitter.particleLifetime);
        pass.quad(record.position, KestoPoint{0.0f, scaleAt(emitter, t)}, withAlpha(pass.baseColor(), alpha));
    }
}

void drawRich(const Emitter& emitter, const EmitterInstance& instance)
{
    DrawPass pass;
    if (instance.display.lost() || !pass.begin(instance.display.get()))
        return;
    for (const EmitterParticle1& record : instance.particles1) {
        if (record.age == 0)
            continue;
        float t = lifeShare(record.age, record.lifetime);
        // The particle's own colours replace the display sprite's colour here, and the fade starts
        // from the alpha they blend to.
        std::uint32_t color = lerpColor(record.startColor, record.endColor, t);
        std::uint32_t alpha = fadedAlpha(emitter, color >> 24, record.age, record.lifetime);
        pass.quad(record.position, turnedAxis(scaleAt(emitter, t) * record.scaleFactor, record.angle),
                  withAlpha(color, alpha));
    }
}

// The alpha of a particle in the pass of one of its sprites: full, or its
// share of a display change under way.
std::uint32_t transitionAlpha(std::uint32_t elapsed, std::uint32_t duration, bool previous)
{
    // At 100 of 500 ms the new sprite gets an alpha of about 51 and the previous one the remaining
    // 204 or so. A duration of 0 shows only the previous sprite.
    float p = duration == 0 ? 0.0f : static_cast<float>(elapsed) / static_cast<float>(duration);
    std::uint32_t share = floatToUnsigned(255.0f * p);
    return previous ? 255u - std::min(share, 255u) : share;
}

template <class Record>
void drawRecordIn(const Emitter& emitter, DrawPass& pass, const Record& record, bool previous)
{
    bool changing = record.previousDisplay != nullptr;
    std::uint32_t alpha =
        changing ? transitionAlpha(record.transitionElapsed, record.transitionDuration, previous) : 255u;
    // Has to be decided at compile time: physics records carry no colours or scale factor, so the
    // other branch would not compile for them.
    if constexpr (std::is_same_v<Record, EmitterParticle3>) {
        pass.quad(record.position, turnedAxis(1.0f, record.angle), withAlpha(pass.baseColor(), alpha));
    } else {
        float t = lifeShare(record.age, record.lifetime);
        std::uint32_t color = lerpColor(record.startColor, record.endColor, t);
        // Fades the transition's alpha, so both effects multiply: 128 halfway through a fade-in
        // becomes 64. The result replaces the alpha of the blended colour.
        alpha = fadedAlpha(emitter, alpha, record.age, record.lifetime);
        pass.quad(record.position, turnedAxis(scaleAt(emitter, t) * record.scaleFactor, record.angle),
                  withAlpha(color, alpha));
    }
}

void notePass(std::vector<Sprite*>& passes, Sprite* shown)
{
    // Each sprite may be listed only once, or its particles would be drawn again in a second pass.
    // Null is the usual previous display of a particle that is not changing.
    if (shown && std::find(passes.begin(), passes.end(), shown) == passes.end())
        passes.push_back(shown);
}

// One pass per display sprite in order of first appearance; a particle
// changing its display shows in the passes of both sprites.
template <class Record>
void drawByDisplay(const Emitter& emitter, EmitterInstance& instance, const std::vector<Record>& records)
{
    // Borrowed from the instance to reuse its storage between frames. Clearing it first drops the
    // sprite pointers of the last draw.
    std::vector<Sprite*>& passes = instance.drawPasses;
    passes.clear();
    for (const Record& record : records) {
        if (record.age == 0)
            continue;
        notePass(passes, record.display);
        notePass(passes, record.previousDisplay);
    }
    DrawPass pass;
    for (Sprite* shown : passes) {
        if (!pass.begin(shown))
            continue;
        // Goes through all records again for each sprite, so the cost grows with the number of
        // sprites. Particles are layered by pass first and by record order only within a pass.
        for (const Record& record : records) {
            if (record.age == 0)
                continue;
            if (record.display == shown)
                drawRecordIn(emitter, pass, record, false);
            // Not an else: a record whose two displays are the same sprite is drawn twice in this
            // pass, once with each share of the alpha.
            if (record.previousDisplay == shown)
                drawRecordIn(emitter, pass, record, true);
        }
    }
}

} // namespace

void Emitter::draw(Sprite*, const AttachedObject* record) const
{
    EmitterInstance* instance = emitterInstanceOf(record);
    if (!instance || !instance->visible)
        return;
    switch (kind) {
    case EmitterKind::kPoints:
        drawPoints(*this, *instance);
        break;
    case EmitterKind::kRich:
        drawRich(*this, *instance);
        break;
    case EmitterKind::kDisplays:
        drawByDisplay(*this, *instance, instance->particles2);
        break;
    case EmitterKind::kPhysics:
        drawByDisplay(*this, *instance, instance->particles3);
        break;
    }
}

} // namespace kesto
