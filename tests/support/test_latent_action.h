#pragma once

#include "scene/script/object_ref.h"
#include "script/latent_action.h"

#include <cstddef>
#include <string>

namespace kesto::test {

// A latent action for tests, read from
//   <test_latent tag="t" steps="n" sprite="path" .../>
// with the attributes and child lists of every latent action. It acts on the
// sprite of the path (the context's sprite when absent), completes at its
// n-th step (at its start when n is 0) and appends "t start", "t step" and
// "t finish" to markLog() as it goes.
class TestLatentAction : public LatentAction {
public:
    explicit TestLatentAction(const XmlElement* element);

    // States taken and not yet given back.
    static std::size_t statesHeld();

    std::string tag;
    int steps = 0;
    ObjectRef sprite;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    void finish(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// Registers "test_latent".
void registerTestLatentAction();

} // namespace kesto::test
