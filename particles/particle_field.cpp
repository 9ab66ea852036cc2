/*
 * Simulates a grid of force vectors that can be pushed on and read at fractional positions. A
 * field is built from its element, and update then advances it by the time passed on its clock:
 * noise, base force, smoothing across, smoothing down, decay. The elapsed milliseconds stay in
 * lastElapsed, and push and sample scale by them, so neither has an effect unless the last update
 * saw time pass. Both find the four nodes around a point, and their weights, through the same
 * helper. A field without a grid still follows its clock, but stores nothing and answers zero.
 */
#include "particles/particle_field.h"

#include "core/clock.h"
#include "core/random_stream.h"
#include "core/xml_element.h"

#include <cmath>

namespace kesto {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

float lengthSquared(KestoPoint p)
{
    return p.x * p.x + p.y * p.y;
}

// The cell of one axis of `cells` cells at the fraction, and the weight of
// its far node. Fractions at 0 or below (and NaN) give the first node alone,
// at 1 or above the last node alone.
void cellOf(float fraction, std::uint32_t cells, std::size_t& cell, float& weight)
{
    // With 10 cells a fraction of 0.35 gives 3.5: cell 3, with weight 0.5 on its far node.
    float at = fraction * static_cast<float>(cells);
    // Written as a negated comparison so that NaN lands here too; it must not reach the integer
    // conversion below.
    if (!(at > 0.0f)) {
        cell = 0;
        weight = 0.0f;
    } else if (at >= static_cast<float>(cells)) {
        // The last cell with full weight on its far node, rather than a cell past the end, keeps
        // all four node indices inside the grid.
        cell = cells - 1;
        weight = 1.0f;
    } else {
        float whole = std::trunc(at);
        cell = static_cast<std::size_t>(whole);
        weight = at - whole;
    }
}

// The four nodes of a point's cell and their weights, in the order
// top left, top right, bottom left, bottom right.
struct CellShares {
    std::size_t nodes[4];
    float weights[4];
};

CellShares fieldCellShares(std::uint32_t width, std::uint32_t height, KestoPoint fraction)
{
    std::size_t column = 0;
    std::size_t row = 0;
    float u = 0.0f;
    float v = 0.0f;
    cellOf(fraction.x, width, column, u);
    cellOf(fraction.y, height, row, v);
    // A row has one node more than it has cells. With width 4, column 1 and row 2 the top left
    // node is 2 * 5 + 1 = 11 and the one below it is 16.
    std::size_t columns = std::size_t{width} + 1;
    std::size_t top = row * columns + column;
    std::size_t bottom = top + columns;
    // The weights add up to 1: u = 0.25 and v = 0.5 give 0.375, 0.125, 0.375 and 0.125.
    return CellShares{{top, top + 1, bottom, bottom + 1},
                      {(1.0f - u) * (1.0f - v), u * (1.0f - v), (1.0f - u) * v, u * v}};
}

} // namespace

// The caller owns the returned field.
ParticleField* ParticleField::read(const XmlElement* element)
{
    auto* field = new ParticleField();
    element->readUnsigned("width", field->width, 0);
    element->readUnsigned("height", field->height, 0);
    element->readFloat("decay_rate", field->decayRate, 0.0f);
    element->readFloat("smooth_rate", field->smoothRate, 0.0f);
    const char* clockName = element->findAttribute("clock");
    field->clock = Clock::get(clockName ? clockName : "");
    float maxNoise = -1.0f;
    element->readFloat("max_noise", maxNoise, -1.0f);
    // Squaring drops the sign, so the default of -1 means a limit of 1.
    field->noiseLimitSquared = maxNoise * maxNoise;
    element->readFloat("min_noise", field->noiseStep, -1.0f);
    float force = 0.0f;
    if (element->readFloat("force", force, 0.0f)) {
        float angle = 0.0f;
        element->readFloat("angle", angle, 0.0f);
        field->baseForce = KestoPoint{0.0f, -force};
        field->baseForce.rotate(angle * kRadiansPerDegree);
    }

    // Widened to 64 bits before adding one, so that the largest 32-bit count does not wrap to 0
    // nodes on its axis.
    std::uint64_t nodes = (std::uint64_t{field->width} + 1) * (std::uint64_t{field->height} + 1);
    if (field->width != 0 && field->height != 0 && nodes <= kMaxNodes) {
        field->grid.resize(nodes);
        if (field->noiseStep > 0.0f)
            field->noiseGrid.resize(nodes);
    }
    // Starting from the present keeps the clock's earlier time out of the first update.
    field->lastTime = field->clock->now();
    return field;
}

void ParticleField::update()
{
    std::uint32_t now = clock->now();
    // Unsigned subtraction stays right when the counter wraps: from 4294967290 to 10 is 16
    // milliseconds.
    lastElapsed = now - lastTime;
    if (lastElapsed == 0)
        return;
    float seconds = static_cast<float>(lastElapsed) * 0.001f;
    lastTime = now;
    if (!hasGrid())
        return;
    float share = smoothRate * seconds;
    // Raising the rate to the elapsed seconds makes the decay independent of the tick length: a
    // rate of 0.25 leaves half after half a second, and a quarter after two such steps.
    float decay = std::pow(decayRate, seconds);
    addNoise(decay);
    for (KestoPoint& node : grid) {
        node.x += baseForce.x * seconds;
        node.y += baseForce.y * seconds;
    }
    smoothPairs(share, true);
    smoothPairs(share, false);
    for (KestoPoint& node : grid) {
        node.x *= decay;
        node.y *= decay;
    }
}

KestoPoint ParticleField::blend(const std::vector<KestoPoint>& nodes, KestoPoint fraction) const
{
    CellShares cell = fieldCellShares(width, height, fraction);
    KestoPoint result;
    for (int corner = 0; corner < 4; ++corner) {
        result.x += cell.weights[corner] * nodes[cell.nodes[corner]].x;
        result.y += cell.weights[corner] * nodes[cell.nodes[corner]].y;
    }
    return result;
}

KestoPoint ParticleField::sample(KestoPoint fraction) const
{
    if (!hasGrid())
        return KestoPoint{};
    float seconds = static_cast<float>(lastElapsed) * 0.001f;
    KestoPoint result = blend(grid, fraction);
    if (!noiseGrid.empty()) {
        KestoPoint noise = blend(noiseGrid, fraction);
        result.x += noise.x;
        result.y += noise.y;
    }
    return KestoPoint{result.x * seconds, result.y * seconds};
}

void ParticleField::push(KestoPoint fraction, KestoPoint force)
{
    if (!hasGrid() || lastElapsed == 0)
        return;
    float seconds = static_cast<float>(lastElapsed) * 0.001f;
    CellShares cell = fieldCellShares(width, height, fraction);
    for (int corner = 0; corner < 4; ++corner) {
        KestoPoint& node = grid[cell.nodes[corner]];
        node.x += force.x * seconds * cell.weights[corner];
        node.y += force.y * seconds * cell.weights[corner];
    }
}

void ParticleField::addNoise(float decay)
{
    if (noiseGrid.empty())
        return;
    RandomStream* stream = RandomStream::get("");
    for (KestoPoint& node : noiseGrid) {
        float r1 = stream->nextFloat();
        float r2 = stream->nextFloat();
        // Here the decay scales the random change, not the node's value. With a step of 2 and a
        // decay of 1, a draw of 0.75 adds 1 and a draw of 0.5 adds nothing.
        node.x += decay * (2.0f * r2 * noiseStep - noiseStep);
        node.y += decay * (2.0f * r1 * noiseStep - noiseStep);
        float length = lengthSquared(node);
        if (length > noiseLimitSquared) {
            float scale = noiseLimitSquared / length;
            node.x *= scale;
            node.y *= scale;
        }
    }
}

void ParticleField::smoothPairs(float share, bool across)
{
    std::size_t columns = std::size_t{width} + 1;
    std::size_t rows = std::size_t{height} + 1;
    std::size_t step = across ? 1 : columns;
    // The last row has no neighbour below and the last column none to the right, so the pass in
    // that direction stops one short.
    for (std::size_t row = 0; row < (across ? rows : rows - 1); ++row) {
        for (std::size_t column = 0; column < (across ? columns - 1 : columns); ++column) {
            KestoPoint& first = grid[row * columns + column];
            KestoPoint& second = grid[row * columns + column + step];
            bool firstWeaker = lengthSquared(first) <= lengthSquared(second);
            // References into the grid, so a change is seen by the next pair. With a share of 0.5,
            // (0, 0) beside (4, 0) becomes (2, 0) while the stronger node keeps its value.
            KestoPoint& weaker = firstWeaker ? first : second;
            const KestoPoint& stronger = firstWeaker ? second : first;
            weaker.x += share * (stronger.x - weaker.x);
            weaker.y += share * (stronger.y - weaker.y);
        }
    }
}

} // namespace kesto
