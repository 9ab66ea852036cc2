#pragma once

namespace kesto {

// 4 x 4 floats, row-major for row vectors: a point is the row (x, y, z, 1)
// times the matrix, so the translation is the last row.
struct Matrix4 {
    float m[4][4] = {};
};

} // namespace kesto
