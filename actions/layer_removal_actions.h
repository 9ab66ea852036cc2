#pragma once

#include "scene/script/layer_ref.h"
#include "script/action.h"

#include <memory>

namespace kesto {

class SpriteContainer;
struct XmlElement;

namespace actions {

// "remove_layer": posts the removal of the layer. While the layer's removal
// is held it is hidden at once and the removal waits, on its own (2) or
// holding the list ("block", 3), until the holds end, the layer is destroyed
// or a load of a layer of its name takes it back.
class RemoveLayer : public Action {
public:
    // The state of a waiting removal. Its listeners share the layer slot
    // with it: a dispatch that copied them before the record went away
    // still writes into live memory.
    class ActionData {
    public:
        explicit ActionData(SpriteContainer* layer);
        ~ActionData();

        ActionData(const ActionData&) = delete;
        ActionData& operator=(const ActionData&) = delete;

        // Null once the layer was destroyed or taken back.
        SpriteContainer* layer() const { return *layer_; }

    private:
        std::shared_ptr<SpriteContainer*> layer_;
        int destroyingConnection_ = 0;
        int cancelConnection_ = 0;
    };

    explicit RemoveLayer(const XmlElement* element);
    int run(Context* context, void** state) override;
    // Forgets the removal; the layer stays where it is, hidden.
    void cancel(Context* context, void** state) override;

private:
    LayerRef layer_;
    bool block_;
};

// "suspend_remove_layer" (true) and "resume_remove_layer" (false): add a hold
// on the removal of the layer, or release one.
class SuspendResumeRemoveLayer : public Action {
public:
    SuspendResumeRemoveLayer(const XmlElement* element, bool suspend);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    LayerRef layer_;
    bool suspend_;
};

} // namespace actions

// Registers "remove_layer", "suspend_remove_layer" and "resume_remove_layer".
void registerLayerRemovalActions();

} // namespace kesto
