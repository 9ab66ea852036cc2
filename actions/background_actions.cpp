/*
 * Applies one-shot changes to a layer's animated background and registers the script names of the
 * whole background family. Each run resolves its layer afresh, makes sure that the container has a
 * background, and then makes the change through the container rather than on the sprite itself.
 * Nothing is kept between runs: the state slot is ignored and the action is done in the same call,
 * even when the layer or background is absent. The page actions also ask their page choice for a
 * number first, and they do so only when there are at least two pages.
 */
#include "actions/background_actions.h"

#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/background_sprite.h"
#include "script/action_registry.h"
#include "script/context.h"

#include <string>

namespace kesto::actions {
namespace {

// Returns the curve by value so that constructors can set their easing member in the initializer
// list. Linear is both the starting value and the default handed to the reader.
EasingFunction readCurve(const XmlElement* element)
{
    EasingFunction curve = easeLinear;
    element->readEasing(curve, easeLinear);
    return curve;
}

// Parses the modifier once, when the action is built. What it amounts to is worked out later
// against the background it is applied to.
ValueModifier readRate(const XmlElement* element)
{
    ValueModifier rate;
    rate.parse(element->findAttribute("rate"));
    return rate;
}

// The container's animated background; null when there is none.
BackgroundSprite* backgroundOf(SpriteContainer* container)
{
    // Also takes the null container of a layer that did not resolve, so callers can test both
    // cases with one check.
    return container ? container->backgroundSprite() : nullptr;
}

// The chosen page of the background; false when it has fewer than two pages,
// where there is nothing to choose.
bool chooseBackgroundPage(const PageChoice& choice, const Context& context, const BackgroundSprite* background,
                          std::uint32_t& page)
{
    // A background with one frame or none leaves the page argument untouched, so callers must use
    // it only after a true result.
    if (!background || background->player.frameCount < 2)
        return false;
    // The choice is given the player as well as the context, so it is made against the background
    // as it stands at this run.
    page = choice.choose(context, background->player);
    return true;
}

} // namespace

// The mode word and the curve are read once here; only the layer is looked up again at run time.
SetBackgroundMode::SetBackgroundMode(const XmlElement* element)
    : layer(element->readText("layer")), mode(parsePlayWord(element->readText("mode"))), easing(readCurve(element))
{
}

int SetBackgroundMode::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    // The background is only tested for here. A non-null result also proves that the container is
    // not null, which makes the call below valid.
    if (backgroundOf(container))
        container->setBackgroundMode(mode, easing);
    return kActionDone;
}

SetBackgroundPage::SetBackgroundPage(const XmlElement* element) : layer(element->readText("layer")), choice(element) {}

int SetBackgroundPage::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    BackgroundSprite* background = backgroundOf(container);
    std::uint32_t page = 0;
    // The page variable is read only after a true result, so its initial 0 never reaches the
    // container as a choice.
    if (chooseBackgroundPage(choice, *context, background, page))
        container->setBackgroundPage(page);
    return kActionDone;
}

PlayBackgroundToPage::PlayBackgroundToPage(const XmlElement* element)
    : layer(element->readText("layer")), choice(element), easing(readCurve(element))
{
}

// Chooses the page as SetBackgroundPage does, but passes the curve along and returns without
// waiting for the player to arrive. A list that must wait for that needs a WaitBackgroundMode
// after it.
int PlayBackgroundToPage::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    BackgroundSprite* background = backgroundOf(container);
    std::uint32_t page = 0;
    if (chooseBackgroundPage(choice, *context, background, page))
        container->playBackgroundToPage(page, easing);
    return kActionDone;
}

SetBackgroundRate::SetBackgroundRate(const XmlElement* element)
    : layer(element->readText("layer")), rate(readRate(element))
{
}

int SetBackgroundRate::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    if (backgroundOf(container))
        container->setBackgroundRate(rate);
    return kActionDone;
}

LockStep::LockStep(const XmlElement* element)
    : layer(element->readText("layer")), spriteSet(element->readText("sprite_set"))
{
}

int LockStep::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    // The set is resolved only once a background is known to exist. Its result is passed on
    // unchecked, because a null set is a valid request to unbind.
    if (backgroundOf(container))
        container->setBackgroundLockStep(spriteSet.resolve(*context));
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

// Ties the XML names to factories that build an action from its element. The lambdas state Action*
// as their return type, since each would otherwise return a pointer to its own class.
void registerBackgroundActions()
{
    using namespace actions;
    registerAction("set_background", [](const XmlElement* element) -> Action* { return new SetBackground(element); });
    registerAction("set_background_mode",
                   [](const XmlElement* element) -> Action* { return new SetBackgroundMode(element); });
    registerAction("set_background_page",
                   [](const XmlElement* element) -> Action* { return new SetBackgroundPage(element); });
    registerAction("play_background_to_page",
                   [](const XmlElement* element) -> Action* { return new PlayBackgroundToPage(element); });
    registerAction("set_background_rate",
                   [](const XmlElement* element) -> Action* { return new SetBackgroundRate(element); });
    registerAction("fade_background_rate",
                   [](const XmlElement* element) -> Action* { return new FadeBackgroundRate(element); });
    registerAction("wait_background_mode",
                   [](const XmlElement* element) -> Action* { return new WaitBackgroundMode(element); });
    registerAction("set_background_frame",
                   [](const XmlElement* element) -> Action* { return new SetBackgroundFrame(element); });
    registerAction("lock_step", [](const XmlElement* element) -> Action* { return new LockStep(element); });
}

} // namespace kesto
