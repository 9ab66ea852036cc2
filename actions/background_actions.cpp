#include "actions/background_actions.h"

#include "core/float_convert.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/background_sprite.h"
#include "script/action_registry.h"
#include "script/context.h"
#include "script/percent_modifier.h"

#include <algorithm>
#include <string>

namespace kesto::actions {
namespace {

// The words of the modes that play from an end: "first" to "pingpong".
constexpr std::uint32_t kLastPlayWord = kPlayModePingpong;

// A mode word of the first eight; `fallback` for any other text.
std::uint32_t readPlayWord(const XmlElement* element, std::uint32_t fallback)
{
    std::uint32_t mode = parsePlayMode(element->readText("mode"));
    return mode != 0 && mode <= kLastPlayWord ? mode : fallback;
}

EasingFunction readCurve(const XmlElement* element)
{
    EasingFunction curve = easeLinear;
    element->readEasing(curve, easeLinear);
    return curve;
}

ValueModifier readRate(const XmlElement* element)
{
    ValueModifier rate;
    rate.parse(element->findAttribute("rate"));
    return rate;
}

// The container's animated background; null when there is none.
BackgroundSprite* backgroundOf(SpriteContainer* container)
{
    return container ? container->backgroundSprite() : nullptr;
}

} // namespace

BackgroundPageChoice::BackgroundPageChoice(const XmlElement* element) : name(element->readText("name"))
{
    const char* percentText = element->findAttribute("percent");
    hasPercent = percentText != nullptr;
    percent = readPercentModifier(percentText);
    page.parse(element->findAttribute("page"));
}

bool BackgroundPageChoice::choose(const Context& context, const BackgroundSprite& background,
                                  std::uint32_t& chosen) const
{
    const FlipbookPlayer& player = background.player;
    std::uint32_t count = player.frameCount;
    if (count < 2)
        return false;
    std::uint32_t last = count - 1;
    if (!name.isEmpty()) {
        chosen = player.pageByName(name.evaluate(context));
    } else if (hasPercent) {
        float fraction = static_cast<float>(player.current) / static_cast<float>(last);
        float moved = percent.apply(fraction);
        // NaN (a division by 0) falls to the first page.
        moved = moved >= 0.0f ? std::min(moved, 1.0f) : 0.0f;
        chosen = floatToUnsigned(moved * static_cast<float>(count));
    } else {
        chosen = page.applyUnsigned(player.current);
    }
    chosen = std::min(chosen, last);
    return true;
}

SetBackgroundMode::SetBackgroundMode(const XmlElement* element)
    : layer(element->readText("layer")), mode(readPlayWord(element, 0)), easing(readCurve(element))
{
}

int SetBackgroundMode::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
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
    if (background && choice.choose(*context, *background, page))
        container->setBackgroundPage(page);
    return kActionDone;
}

PlayBackgroundToPage::PlayBackgroundToPage(const XmlElement* element)
    : layer(element->readText("layer")), choice(element), easing(readCurve(element))
{
}

int PlayBackgroundToPage::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    BackgroundSprite* background = backgroundOf(container);
    std::uint32_t page = 0;
    if (background && choice.choose(*context, *background, page))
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
    if (backgroundOf(container))
        container->setBackgroundLockStep(spriteSet.resolve(*context));
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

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
