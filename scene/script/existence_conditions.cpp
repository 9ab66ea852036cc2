/*
 * Decides which of two lists to run by asking whether something exists, has a flag, or is the same
 * sprite as something else. Each class reads its references when it is built and resolves them
 * only when tested, so one action can give different answers from run to run. The tests return a
 * plain bool and leave running the chosen list to ConditionalAction. IfSameSprite also steps in
 * before that, since it has a third outcome in which neither list runs.
 */
#include "scene/script/existence_conditions.h"

#include "core/xml_element.h"
#include "platform/audio/stream.h"
#include "platform/audio/wave.h"
#include "platform/text/string_table.h"
#include "scene/containers/sprite_container.h"
#include "scene/filters/item_transformer.h"
#include "scene/script/existence_kinds.h"
#include "scene/script/scene_object_refs.h"
#include "script/action_registry.h"

namespace kesto {
namespace actions {

IfSameSprite::IfSameSprite(const XmlElement* element)
    : ConditionalAction(element), sprite(element->readText("sprite")), target(element->readText("target"))
{
}

int IfSameSprite::run(Context* context, void** state)
{
    // A state that is set means a chosen list is already under way. The paths are checked only
    // before that, because returning done later, when a sprite has vanished, would abandon the
    // list halfway.
    if (!*state && (!sprite.resolve(*context) || !target.resolve(*context)))
        return kActionDone;
    return ConditionalAction::run(context, state);
}

bool IfSameSprite::test(Context* context)
{
    // Two paths that find nothing would compare equal here as null pointers; the check in run
    // keeps that case from starting the true list.
    return sprite.resolve(*context) == target.resolve(*context);
}

IfExists::IfExists(const XmlElement* element)
    : ConditionalAction(element),
      actionList(element->readText("action_list"), false),
      actionSet(element->readText("action_set"), false),
      character(element->readText("character")),
      layer(element->readText("layer")),
      sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set")),
      stream(element->readText("stream")),
      stringKey(element->readText("string_key")),
      item(element->readText("item")),
      particleSystem(element->readText("particle_system")),
      transformer(element->readText("transformer")),
      wave(element->readText("wave"))
{
}

bool IfExists::test(Context* context)
{
    // Each isEmpty asks whether the attribute was given, not whether it finds anything. With an
    // "action_list" that names no list and a "wave" that exists, the answer is false, as the wave
    // is never looked at.
    if (!actionList.isEmpty())
        return !actionList.resolve(*context).isEmpty();
    if (!actionSet.isEmpty())
        return !actionSet.resolve(*context).isEmpty();
    if (!character.isEmpty())
        return resolveCharacter(character, *context) != nullptr;
    if (!layer.isEmpty())
        return layer.resolve(*context) != nullptr;
    if (!sprite.isEmpty())
        return sprite.resolve(*context) != nullptr;
    if (!spriteSet.isEmpty())
        return spriteSet.resolve(*context) != nullptr;
    if (!stream.isEmpty())
        return streamExists(stream.evaluate(*context));
    if (!stringKey.isEmpty()) {
        std::string key = stringKey.evaluate(*context);
        const StringTable& table = StringTable::instance();
        // A key counts as existing when it names either a single string or a group of strings.
        return table.hasString(key) || table.findGroup(key) != nullptr;
    }
    // Items and particle systems are asked about through registered tests, so the answer is false
    // until their owner has registered one.
    if (!item.isEmpty())
        return existsOfKind(ExistenceKind::kInventoryItem, item.evaluate(*context));
    if (!particleSystem.isEmpty())
        return existsOfKind(ExistenceKind::kParticleSystem, particleSystem.evaluate(*context));
    if (!transformer.isEmpty())
        return findTransformer(transformer.evaluate(*context)) != nullptr;
    return waveExists(wave.evaluate(*context));
}

IfLayerFlag::IfLayerFlag(const XmlElement* element)
    : ConditionalAction(element), layer(element->readText("layer")), flag(element->readText("flag"))
{
}

bool IfLayerFlag::test(Context* context)
{
    SpriteContainer* container = layer.resolve(*context);
    // A missing layer gives false just as a missing flag does, so the false list cannot tell the
    // two apart.
    return container && container->hasFlag(flag.evaluate(*context));
}

IfLayerExists::IfLayerExists(const XmlElement* element)
    : ConditionalAction(element), layer(element->readText("layer"))
{
}

bool IfLayerExists::test(Context* context)
{
    // With an empty path this is false only when the context has no container.
    return layer.resolve(*context) != nullptr;
}

} // namespace actions

void registerExistenceConditions()
{
    using namespace actions;
    registerAction("if_exists", [](const XmlElement* element) -> Action* { return new IfExists(element); });
    registerAction("if_layer_exists", [](const XmlElement* element) -> Action* { return new IfLayerExists(element); });
    registerAction("if_layer_flag", [](const XmlElement* element) -> Action* { return new IfLayerFlag(element); });
    registerAction("if_same_sprite", [](const XmlElement* element) -> Action* { return new IfSameSprite(element); });
    // Both names build the same class, so a change to IfSameSprite affects lists written with
    // either.
    registerAction("if_sprite_equals", [](const XmlElement* element) -> Action* { return new IfSameSprite(element); });
}

} // namespace kesto
