#pragma once

#include "scene/script/layer_ref.h"
#include "script/action.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "lock_top_layer": the named layer (or, without one, the top layer) moves
// into the topmost slot above the stack; the layers above it are removed.
// The changes are posted, and the list resumes only after the layer stack
// has made them.
class LockTopLayer : public Action {
public:
    explicit LockTopLayer(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    LayerRef layer_;
};

// "unlock_top_layer": the topmost layer goes back on top of the stack, at once.
class UnlockTopLayer : public Action {
public:
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "float_top_layer" (true) and "unfloat_top_layer" (false): while the top
// floats, layers added on top go under it and a removal of the top takes
// the layer under it.
class FloatUnfloatTopLayer : public Action {
public:
    explicit FloatUnfloatTopLayer(bool floatTop) : floatTop_(floatTop) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    bool floatTop_;
};

// "remove_top_layer": posts the removal of the top layer (of the one under a
// floating top).
class RemoveTopLayer : public Action {
public:
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "set_level_layer": the layer that the root "(level)" names; none when
// "layer" is empty or names nothing.
class SetLevelLayer : public Action {
public:
    explicit SetLevelLayer(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    LayerRef layer_;
};

} // namespace actions

// Registers "lock_top_layer", "unlock_top_layer", "float_top_layer",
// "unfloat_top_layer", "remove_top_layer" and "set_level_layer".
void registerLayerStackActions();

} // namespace kesto
