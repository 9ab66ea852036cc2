#pragma once

#include "scene/script/layer_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"

namespace kesto {

struct XmlElement;

// Frozen copies of the display in region sprites: a capture shows the layers
// from the bottom of the stack up to the named one as drawn in one frame,
// stretched over the region, until it is cleared or replaced.
namespace actions {

// "capture_display": asks for the display as it stands once the layer
// "layer" (the context's when empty) has been drawn in the next paint, for
// the region "region" (the context's sprite when empty). The list waits one
// tick for the paint. One capture is pending at a time: a later request
// replaces an earlier one, and a request whose targets do not resolve waits
// while another is pending.
class CaptureDisplay : public Action {
public:
    explicit CaptureDisplay(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    ObjectRef region;
};

// "clear_region": the region "region" (the context's sprite when empty)
// drops its capture and shows nothing.
class ClearRegion : public Action {
public:
    explicit ClearRegion(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef region;
};

} // namespace actions
} // namespace kesto
