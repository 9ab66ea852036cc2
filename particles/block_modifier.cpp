/*
 * Makes the outline of the owner sprite a barrier for physics particles. Each update rebuilds the
 * segments from the owner's points and location, so the barrier follows a moving owner, then tests
 * the particles whose swept box reaches the owner's screen bounds. A hit is not resolved here:
 * findContact only writes the fraction of the step, the normal and two velocity factors into the
 * particle's record. A contact already there gives way only to one with a smaller fraction, so the
 * earliest hit on the path stays.
 */
#include "particles/block_modifier.h"

#include "core/float_convert.h"
#include "core/rect.h"
#include "core/xml_element.h"
#include "particles/particle_modifier_registry.h"
#include "scene/sprites/sprite.h"

#include <algorithm>
#include <cmath>

namespace kesto {
namespace particleModifiers {
namespace {

// A segment from a to b of the outline, placed by the owner's location; an
// empty one (a equal to b) blocks nothing and is left out.
void addOutlineSegment(std::vector<Block::Segment>& segments, IntPoint a, IntPoint b, KestoPoint location)
{
    Block::Segment segment;
    // The normal is the direction from a to b turned by a quarter, so the order of the points
    // picks the blocking side. From (0, 0) to (10, 0) it is (0, -10), with the unit normal (0, -1)
    // toward smaller y; the reversed segment blocks from the other side.
    segment.nx = static_cast<float>(b.y) - static_cast<float>(a.y);
    segment.ny = static_cast<float>(a.x) - static_cast<float>(b.x);
    const float length = std::sqrt(segment.nx * segment.nx + segment.ny * segment.ny);
    if (!(length > 0.0f))
        return;
    segment.unitX = segment.nx / length;
    segment.unitY = segment.ny / length;
    segment.ax = static_cast<float>(a.x) + location.x;
    segment.ay = static_cast<float>(a.y) + location.y;
    // The location is added before the conversion to integers, so its fractional part still counts
    // in the segment's box.
    const double left = static_cast<double>(std::min(a.x, b.x)) + location.x;
    const double right = static_cast<double>(std::max(a.x, b.x)) + location.x;
    const double top = static_cast<double>(std::min(a.y, b.y)) + location.y;
    const double bottom = static_cast<double>(std::max(a.y, b.y)) + location.y;
    segment.minX = floatToInt(left);
    segment.maxX = floatToInt(right);
    segment.minY = floatToInt(top);
    segment.maxY = floatToInt(bottom);
    segments.push_back(segment);
}

} // namespace

Block::Block(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element)
    : ParticleModifier(createdIn, ownerSprite, control, element)
{
    element.readFloat("decay", decay, 0.95f);
    element.readFloat("vertical_decay", verticalDecay, 1.0f);
}

void Block::placeSegments()
{
    segments_.clear();
    const std::vector<IntPoint>& points = owner->points;
    if (points.empty())
        return;
    const KestoPoint location = owner->location;
    // Polylines in sequence: one closes when it comes back to its start
    // point, and the next point then starts a new one unjoined.
    IntPoint start = points[0];
    IntPoint previous = points[0];
    bool startsNew = false;
    // Points A, B, C, A, D, E give the segments AB, BC, CA and DE. A polyline that never returns
    // to its start stays open, and a single point gives no segment.
    for (std::size_t index = 1; index < points.size(); ++index) {
        const IntPoint point = points[index];
        if (startsNew) {
            start = previous = point;
            startsNew = false;
            continue;
        }
        addOutlineSegment(segments_, previous, point, location);
        startsNew = point == start;
        previous = point;
    }
}

void Block::findContact(EmitterParticle3& record, const SweptBox& box) const
{
    const float radius = record.radius;
    const int boxMinX = floatToInt(box.minX);
    const int boxMaxX = floatToInt(box.maxX);
    const int boxMinY = floatToInt(box.minY);
    const int boxMaxY = floatToInt(box.maxY);
    const float dx = record.position.x - record.previousPosition.x;
    const float dy = record.position.y - record.previousPosition.y;
    for (const Segment& segment : segments_) {
        // Integers first: most segments end here, before any division.
        if (boxMinX > segment.maxX || boxMaxX < segment.minX || boxMinY > segment.maxY ||
            boxMaxY < segment.minY)
            continue;
        // Only motion against the normal collides, so a particle coming from behind passes
        // through. This also drops a particle that has not moved, for which the divisions below
        // would have a zero divisor.
        if (!(segment.nx * dx + segment.ny * dy < 0.0f))
            continue;
        // From here on the segment counts as an endless line; only the box test above keeps
        // contacts near its ends.
        const float along = segment.unitX * dx + segment.unitY * dy;
        const float distance = segment.unitX * (record.previousPosition.x - segment.ax) +
                               segment.unitY * (record.previousPosition.y - segment.ay);
        // The part of the step after which the particle's edge meets the line. With normal (0,
        // -1), the line at y 0, radius 2 and a move from y -8 to y 2, along is -10 and distance is
        // 8, so fraction is 0.6 and the centre is then at y -2. The lower limit tested next is
        // -0.4 for this move.
        const float fraction = (radius - distance) / along;
        // A particle already sunk into the line by up to about two radii is
        // still caught.
        if (!(fraction >= -2.0f * radius / (std::fabs(dx) + std::fabs(dy))))
            continue;
        // The comparison is strict, so of two segments hit at the same fraction, as at a shared
        // corner, the first one keeps its normal.
        if (!(fraction < record.collisionFraction))
            continue;
        record.collisionFraction = fraction;
        record.collisionNormal = KestoPoint{segment.unitX, segment.unitY};
        record.velocityFactorAfterHit = decay;
        record.normalReboundFactor = verticalDecay;
    }
}

void Block::updatePhysicsParticles(std::vector<EmitterParticle3>& records, float, float)
{
    if (!owner)
        return;
    placeSegments();
    if (segments_.empty())
        return;
    IntRect bounds;
    owner->getScreenBounds(bounds);
    const float x1 = static_cast<float>(bounds.left);
    const float x2 = static_cast<float>(bounds.right);
    const float y1 = static_cast<float>(bounds.top);
    const float y2 = static_cast<float>(bounds.bottom);
    for (EmitterParticle3& record : records) {
        const float radius = record.radius;
        SweptBox box;
        box.minX = std::fmin(record.previousPosition.x, record.position.x) - radius;
        box.maxX = std::fmax(record.previousPosition.x, record.position.x) + radius;
        box.minY = std::fmin(record.previousPosition.y, record.position.y) - radius;
        box.maxY = std::fmax(record.previousPosition.y, record.position.y) + radius;
        const float width = box.maxX - box.minX;
        const float height = box.maxY - box.minY;
        // The box includes the radius on both sides, so this skips only a particle that is almost
        // a point and has hardly moved.
        if (-0.001f <= width && width <= 0.001f && -0.001f <= height && height <= 0.001f)
            continue;
        // Touching edges count as overlap. The bounds stand in for the whole outline, so a segment
        // reaching outside them can stop only particles whose box also meets the bounds.
        if (!(x1 <= box.maxX && box.minX <= x2 && y1 <= box.maxY && box.minY <= y2))
            continue;
        findContact(record, box);
    }
}

// Only physics particles collide.
void Block::updateParticlesKind0(std::vector<EmitterParticle0>&, float, float) {}

void Block::updateParticlesKind1(std::vector<EmitterParticle1>&, float, float) {}

void Block::updateParticlesKind2(std::vector<EmitterParticle2>&, float, float) {}

void Block::updateParticlesKind3(std::vector<EmitterParticle3>&, float, float) {}

} // namespace particleModifiers

void registerBlockModifier()
{
    registerParticleModifier("block", createModifier<particleModifiers::Block>);
}

} // namespace kesto
