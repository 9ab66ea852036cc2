#pragma once

namespace kesto {

struct AttachedObject;

// A running copy of an emitter, hung on a sprite as a record of the
// emitter-instance attachment kind whose data is the instance.
struct EmitterInstance {
    // Pixels per second: the emitter's speed, copied at creation; filters
    // may drive it afterwards.
    float speed = 0.0f;
};

// The id of the emitter-instance attachment kind.
int emitterInstanceTypeId();
// The instance a record holds; null for a record of another kind.
EmitterInstance* emitterInstanceOf(const AttachedObject* record);

} // namespace kesto
