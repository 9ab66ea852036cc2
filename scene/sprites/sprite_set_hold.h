#pragma once

namespace kesto {

class SpriteSet;
struct EventDestroyingSpriteSetArgListType;

// A walker's hold on a sprite set: the set is busy, so that its membership
// does not change, from construction until the hold is released or
// destroyed. A set destroyed in between is let go, and set() then gives null.
class SpriteSetHold {
public:
    explicit SpriteSetHold(SpriteSet* set);
    ~SpriteSetHold();

    SpriteSetHold(const SpriteSetHold&) = delete;
    SpriteSetHold& operator=(const SpriteSetHold&) = delete;

    SpriteSet* set() const { return set_; }
    void release();

private:
    void onDestroyingSpriteSet(const EventDestroyingSpriteSetArgListType& args);

    SpriteSet* set_;
    int connection_ = 0;
};

} // namespace kesto
