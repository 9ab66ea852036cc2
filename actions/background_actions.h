#pragma once

#include "actions/page_choice.h"
#include "core/easing.h"
#include "scene/script/layer_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstddef>
#include <cstdint>

namespace kesto {

class BackgroundSprite;
struct XmlElement;

// The actions on a layer's animated background: switching it, its play mode,
// page and rate, waiting for a mode, another frame source, and the sprite set
// whose flipbooks follow its page. Each resolves "layer" (the context's
// container when empty) when it starts; a layer that is not there, or one
// without a background, ends the action at once. The waiting ones keep the
// container resolved at their first run and stop with it.
namespace actions {

// "set_background": switches to the animated background "name" in "mode"
// (one of the first eight mode words; "play" otherwise), holding its still
// mode while it loads, and waits until it has loaded; with "hold_frame" it
// stays in the still mode.
class SetBackground : public Action {
public:
    explicit SetBackground(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void** state) override { *state = nullptr; }
    bool refersTo(Context* context, void** state, SpriteContainer* container) override;

    LayerRef layer;
    NameExpression name;
    std::uint32_t mode;
    EasingFunction easing = easeLinear;
    bool holdFrame;
};

// "set_background_mode": one of the first eight mode words; any other is 0.
class SetBackgroundMode : public Action {
public:
    explicit SetBackgroundMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    std::uint32_t mode;
    EasingFunction easing = easeLinear;
};

// "set_background_page": shows the chosen page at once, the player idle.
class SetBackgroundPage : public Action {
public:
    explicit SetBackgroundPage(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    PageChoice choice;
};

// "play_background_to_page": plays page by page toward the chosen page.
class PlayBackgroundToPage : public Action {
public:
    explicit PlayBackgroundToPage(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    PageChoice choice;
    EasingFunction easing = easeLinear;
};

// "set_background_rate": the "rate" modifier applied to the background's own
// frame rate.
class SetBackgroundRate : public Action {
public:
    explicit SetBackgroundRate(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    ValueModifier rate;
};

// "fade_background_rate": moves the rate from where it is toward the "rate"
// modifier's over "duration" seconds along the easing curve, and ends on
// that rate exactly.
class FadeBackgroundRate : public Action {
public:
    explicit FadeBackgroundRate(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;
    bool refersTo(Context* context, void** state, SpriteContainer* container) override;

    LayerRef layer;
    ValueModifier rate;
    // 1 / duration in milliseconds; infinite for no duration.
    float inverseDuration;
    EasingFunction easing = easeLinear;
};

// "wait_background_mode": waits until the background plays in one of the
// "mode" words (joined by '|'); idle on a page, also until that page is the
// "page" and the page of the evaluated "name", when they are given.
class WaitBackgroundMode : public Action {
public:
    explicit WaitBackgroundMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void** state) override { *state = nullptr; }
    bool refersTo(Context* context, void** state, SpriteContainer* container) override;

    LayerRef layer;
    // 0 matches no mode: the wait never ends.
    std::uint32_t modes;
    NameExpression name;
    bool anyPage = true;
    std::uint32_t page = 0;
};

// "set_background_frame": shows frame "frame" of the background "name"
// (without a frame, its last) instead of the animation, and waits until it
// has loaded. An empty name shows none.
class SetBackgroundFrame : public Action {
public:
    explicit SetBackgroundFrame(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void** state) override { *state = nullptr; }
    bool refersTo(Context* context, void** state, SpriteContainer* container) override;

    LayerRef layer;
    NameExpression name;
    std::uint32_t frame;
};

// "lock_step": the flipbooks of "sprite_set" follow the background's page;
// a set that does not resolve unbinds.
class LockStep : public Action {
public:
    explicit LockStep(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    LayerRef layer;
    SpriteSetRef spriteSet;
};

// Fade records taken and not yet given back.
std::size_t backgroundFadeRecordCount();

} // namespace actions

// Registers the nine background actions.
void registerBackgroundActions();

} // namespace kesto
