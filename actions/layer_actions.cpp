/*
 * Changes a layer as a whole from script: visibility, name, colours, flags, pointer blocking, zoom
 * limits and view. Constructors read the attributes once; each run() resolves the layer reference
 * against the current context, changes the container it finds and finishes at once. The state slot
 * is not used, and a layer that does not resolve is left out quietly. Only the view action needs a
 * second object, the sprite whose drawn area it copies.
 */
#include "actions/layer_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"
#include "script/context.h"
#include "script/percent_modifier.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kesto {
namespace actions {
namespace {

// Reads the colour with an empty context, so the result is a constant of the action. The caller's
// default stands in when "color" is absent.
std::uint32_t readLayerColor(const XmlElement* element, std::uint32_t defaultColor)
{
    return readColor(*element, "color", Context{}, defaultColor);
}

} // namespace

// The attribute name is a parameter because set_layer_name calls its layer "current"; the other
// actions use the default "layer".
LayerAction::LayerAction(const XmlElement* element, const char* layerAttribute)
    : layer(element->readText(layerAttribute))
{
}

int ShowLayer::run(Context* context, void**)
{
    // Goes through setShown instead of writing a field, because showing and hiding also run the
    // layer's lists.
    if (SpriteContainer* container = layer.resolve(*context))
        container->setShown(true);
    return kActionDone;
}

int HideLayer::run(Context* context, void**)
{
    if (SpriteContainer* container = layer.resolve(*context))
        container->setShown(false);
    return kActionDone;
}

SetLayerName::SetLayerName(const XmlElement* element)
    : LayerAction(element, "current"), newName(element->readText("new"))
{
}

int SetLayerName::run(Context* context, void**)
{
    if (SpriteContainer* container = layer.resolve(*context))
        container->name = newName.evaluate(*context);
    return kActionDone;
}

// Without "color" the tint is opaque white.
SetLayerColor::SetLayerColor(const XmlElement* element)
    : LayerAction(element), color(readLayerColor(element, 0xFFFFFFFFu))
{
}

int SetLayerColor::run(Context* context, void**)
{
    if (SpriteContainer* container = layer.resolve(*context))
        container->tint = color;
    return kActionDone;
}

// Without "color" the fill is white with zero alpha, so it is fully transparent and running the
// action bare removes a visible background.
SetLayerBackground::SetLayerBackground(const XmlElement* element)
    : LayerAction(element), color(readLayerColor(element, 0x00FFFFFFu))
{
}

int SetLayerBackground::run(Context* context, void**)
{
    if (SpriteContainer* container = layer.resolve(*context))
        container->backgroundColor = color;
    return kActionDone;
}

SetLayerForeground::SetLayerForeground(const XmlElement* element)
    : LayerAction(element), color(readLayerColor(element, 0x00FFFFFFu))
{
}

// Writes its own field, so the foreground and background fills can be changed independently.
int SetLayerForeground::run(Context* context, void**)
{
    if (SpriteContainer* container = layer.resolve(*context))
        container->foregroundColor = color;
    return kActionDone;
}

SetClearLayerFlag::SetClearLayerFlag(const XmlElement* element, bool set)
    : LayerAction(element), flag(element->readText("flag")), set(set)
{
}

int SetClearLayerFlag::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    if (!container)
        return kActionDone;
    // Evaluated before the branch, so setting and clearing arrive at the same name from the same
    // expression. Setting a flag twice keeps one entry, and clearing one that is not there changes
    // nothing.
    std::string name = flag.evaluate(*context);
    if (set)
        container->flags.insert(std::move(name));
    else
        container->flags.erase(name);
    return kActionDone;
}

BlockMouse::BlockMouse(const XmlElement* element)
    : LayerAction(element), block(getBoolAttribute(element, "block", false))
{
}

int BlockMouse::run(Context* context, void**)
{
    // Writes the same field as BlockUnblockHitTest, so whichever of the two ran last decides.
    if (SpriteContainer* container = layer.resolve(*context))
        container->blockHitTest = block;
    return kActionDone;
}

// The default comes from the registered name, but a written "block" overrides it: unblock_hit_test
// with "block" true does block.
BlockUnblockHitTest::BlockUnblockHitTest(const XmlElement* element, bool blockByDefault)
    : LayerAction(element), block(getBoolAttribute(element, "block", blockByDefault))
{
}

int BlockUnblockHitTest::run(Context* context, void**)
{
    if (SpriteContainer* container = layer.resolve(*context))
        container->blockHitTest = block;
    return kActionDone;
}

SetZoomLimit::SetZoomLimit(const XmlElement* element)
    : LayerAction(element), minLimit(readPercentModifier(element->findAttribute("min_limit"))),
      maxLimit(readPercentModifier(element->findAttribute("max_limit")))
{
}

int SetZoomLimit::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    if (!container)
        return kActionDone;
    // The maximum first; the minimum is not held below it.
    float maximum = std::clamp(maxLimit.apply(container->zoomMax), 0.0f, 1.0f);
    // Both results are worked out from the layer's present limits before limitZoom changes either.
    // Each is clamped on its own, so 1.4 becomes 1 and -0.2 becomes 0.
    float minimum = std::clamp(minLimit.apply(container->zoomMin), 0.0f, 1.0f);
    container->limitZoom(minimum, maximum);
    return kActionDone;
}

// The attribute's presence is kept apart from its text, because an empty reference means the
// context's sprite while an absent one asks for the default view.
SetViewport::SetViewport(const XmlElement* element)
    : LayerAction(element), sprite(element->readText("sprite")), hasSprite(element->findAttribute("sprite") != nullptr)
{
}

int SetViewport::run(Context* context, void**)
{
    SpriteContainer* container = layer.resolve(*context);
    if (!container)
        return kActionDone;
    if (!hasSprite) {
        container->setView(nullptr);
        return kActionDone;
    }
    // A sprite that was asked for but is not found keeps the current view; only an absent
    // attribute resets it.
    Sprite* shown = sprite.resolve(*context);
    if (!shown)
        return kActionDone;
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    // A result of 0 means there is no draw data to measure, so the view stays as it was.
    if (shown->buildDrawData(data, anchor) == 0)
        return kActionDone;
    // The length of the up vector is the sprite's drawing scale: an up of (3, 4) gives 5.
    float scale = std::sqrt(data.upX * data.upX + data.upY * data.upY);
    // The rectangle's edges are inclusive, hence the added 1: left 10 and right 73 make 64
    // columns, not 63.
    auto sourceWidth = static_cast<std::uint32_t>(data.sourceRect.right - data.sourceRect.left + 1);
    auto sourceHeight = static_cast<std::uint32_t>(data.sourceRect.bottom - data.sourceRect.top + 1);
    ContainerView view;
    // widthFactor stretches the width only. With 64 columns, 32 rows, a factor of 0.5 and a scale
    // of 5, the view is 160 by 160.
    view.width = static_cast<float>(sourceWidth) * data.widthFactor * scale;
    view.height = static_cast<float>(sourceHeight) * scale;
    view.centerX = data.x;
    view.centerY = data.y;
    // A sprite drawn at no scale has no direction; its view stays upright.
    if (scale > 0.0f) {
        // Dividing by the scale leaves a unit direction, since the size already includes the
        // scale: (3, 4) becomes (0.6, 0.8).
        view.upX = data.upX / scale;
        view.upY = data.upY / scale;
    }
    container->setView(&view);
    return kActionDone;
}

} // namespace actions

// Thirteen names are served by eleven classes. The lambdas are there for constructors that take a
// second argument, which lets one class serve an opposite pair of names; createFromElement covers
// those built from the element alone.
void registerLayerActions()
{
    using namespace actions;
    registerAction("show_layer", createFromElement<ShowLayer>);
    registerAction("hide_layer", createFromElement<HideLayer>);
    registerAction("set_layer_name", createFromElement<SetLayerName>);
    registerAction("set_layer_color", createFromElement<SetLayerColor>);
    registerAction("set_layer_background", createFromElement<SetLayerBackground>);
    registerAction("set_layer_foreground", createFromElement<SetLayerForeground>);
    registerAction("set_layer_flag",
                   [](const XmlElement* element) -> Action* { return new SetClearLayerFlag(element, true); });
    registerAction("clear_layer_flag",
                   [](const XmlElement* element) -> Action* { return new SetClearLayerFlag(element, false); });
    registerAction("block_mouse", createFromElement<BlockMouse>);
    registerAction("block_hit_test",
                   [](const XmlElement* element) -> Action* { return new BlockUnblockHitTest(element, true); });
    registerAction("unblock_hit_test",
                   [](const XmlElement* element) -> Action* { return new BlockUnblockHitTest(element, false); });
    registerAction("set_zoom_limit", createFromElement<SetZoomLimit>);
    registerAction("set_viewport", createFromElement<SetViewport>);
}

} // namespace kesto
