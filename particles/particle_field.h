#pragma once

#include "core/angles.h"

#include <cstdint>
#include <vector>

namespace kesto {

class Clock;
struct XmlElement;

// A grid of force vectors stretched over a whole layer (layer section
// "particle_field"), on a clock of its own. Every tick it decays, takes its
// base force and is smoothed between neighbours; with noise, a second grid
// wanders at random within a limit. The noise draws 2 x (width + 1) x
// (height + 1) values of the default random stream per update, shifting the
// numbers of every other user of that stream: scenes that must replay
// exactly may not run a noise field.
class ParticleField {
public:
    // Cells across and down beyond which a field keeps no grid: the grids are
    // allocated at once, and a damaged count must not ask for gigabytes.
    static constexpr std::uint64_t kMaxNodes = 1u << 20;

    // The field of a "particle_field" element. A field with no cells on an
    // axis, or too many nodes, has no grid: it never changes and pushes and
    // samples find nothing.
    static ParticleField* read(const XmlElement* element);

    // The per-tick step, on the field's clock; nothing while no time passed.
    void update();
    bool hasGrid() const { return !grid.empty(); }
    // The field's displacement over its last update at a point given as
    // fractions of the layer's width and height: the bilinear blend of the
    // four nodes of the point's cell, of the noise grid too when there is
    // one, times the seconds of that update. (0, 0) without a grid.
    KestoPoint sample(KestoPoint fraction) const;
    // Adds a force at a point (fractions, as for sample) to the four nodes of
    // its cell by their bilinear weights, scaled by the seconds of the last
    // update: nothing while no time has passed. The noise grid is not touched.
    void push(KestoPoint fraction, KestoPoint force);

    // Cells; the grid has (width + 1) x (height + 1) nodes, row by row.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<KestoPoint> grid;
    // Only with a positive noise step.
    std::vector<KestoPoint> noiseGrid;
    // Added to every node per second.
    KestoPoint baseForce;
    Clock* clock = nullptr;
    std::uint32_t lastTime = 0;
    // Milliseconds of the last update with time passing; 0 before it.
    std::uint32_t lastElapsed = 0;
    // Half the width of a noise node's random change per update.
    float noiseStep = -1.0f;
    float noiseLimitSquared = 1.0f;
    // What remains of a node after one second.
    float decayRate = 0.0f;
    // The share per second by which a weaker node moves toward a stronger neighbour.
    float smoothRate = 0.0f;

private:
    // The blend of the cell's four nodes of one grid.
    KestoPoint blend(const std::vector<KestoPoint>& nodes, KestoPoint fraction) const;
    void addNoise(float decay);
    // Each pair of neighbours (step 1 across a row, width + 1 down a column):
    // the weaker moves toward the stronger; on a tie the first of the pair
    // counts as the weaker.
    void smoothPairs(float share, bool across);
};

} // namespace kesto
