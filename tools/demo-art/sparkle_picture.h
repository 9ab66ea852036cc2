#pragma once

namespace kesto::art {

class Canvas;

// The particle of the demo's sparkle system: a soft four-pointed star on a
// round glow, 16 x 16, white so that the system's colours tint it.
Canvas sparklePicture();

} // namespace kesto::art
