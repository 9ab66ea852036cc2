/*
 * Implements the actions that save and bring back sprite states, sprite sets and the current
 * screen. Most of them take a slot, turn it into a profile when they run, and work on one section
 * of that profile; restore_screen uses the active profile instead. The sections do the actual
 * copying, and the actions only find the sprites, sets or names to pass to them. All finish in one
 * run call, and a missing section or target is not treated as an error.
 */
#include "state/state_save_actions.h"

#include "actions/action_target.h"
#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_registry.h"
#include "state/current_screen_section.h"
#include "state/profile.h"
#include "state/sprite_set_section.h"
#include "state/sprite_state_section.h"

namespace kesto {
namespace {

int readActiveSlot(const XmlElement* element)
{
    // Parsed once when the action is created; slotSection resolves the result to a profile id
    // again at each run.
    return ProfileManager::parseProfileId(element->findAttribute("slot"), true);
}

template <class T>
T* slotSection(int slot)
{
    // May be null, so callers check the result before using it.
    return profileSection<T>(ProfileManager::resolveProfileId(slot));
}

} // namespace
} // namespace kesto

namespace kesto::actions {

SaveRestoreState::SaveRestoreState(const XmlElement* element, bool saveState)
    : save(saveState), slot(readActiveSlot(element)), sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set"))
{
}

int SaveRestoreState::run(Context* context, void**)
{
    auto* states = slotSection<profileSections::SpriteState>(slot);
    if (!states)
        return kActionDone;
    ActionTarget target = chooseTarget(*context, nullptr, &spriteSet, sprite);
    forEachTargetSprite(target, false, [this, states](Sprite* member, SpriteContainer* container) {
        // Records are filed under the container's name, so a sprite without a container has no
        // place to be stored. Sprites of one set that come with different containers end up under
        // different layers.
        if (!container)
            return;
        if (save)
            states->store(container, member);
        else
            states->restore(container, member);
    });
    return kActionDone;
}

SaveRestoreSpriteSet::SaveRestoreSpriteSet(const XmlElement* element, bool saveSet)
    : save(saveSet), slot(readActiveSlot(element)), spriteSet(element->readText("sprite_set"))
{
}

int SaveRestoreSpriteSet::run(Context* context, void**)
{
    auto* sets = slotSection<profileSections::SpriteSet>(slot);
    if (!sets)
        return kActionDone;
    SpriteContainer* container = nullptr;
    SpriteSet* set = spriteSet.resolve(*context, &container);
    // The container is needed as well as the set, since its name is the first half of the key.
    if (!set || !container)
        return kActionDone;
    if (save)
        sets->store(container, set);
    else
        sets->restore(container, set);
    return kActionDone;
}

SetCurrentScreen::SetCurrentScreen(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()), slot(readActiveSlot(element)),
      defaultKey(element->readText("default_key")), append(getBoolAttribute(element, "append", false))
{
}

int SetCurrentScreen::run(Context* context, void**)
{
    auto* sprite = dynamic_cast<StringSprite*>(string.resolveTyped(*context));
    if (!sprite)
        return kActionDone;
    // Without the profile the key stays empty: the entry text alone shows.
    std::string screenKey;
    // A saved screen "map" gives the key "map"; an empty one falls back to the default key, such
    // as "intro".
    if (const auto* saved = slotSection<profileSections::CurrentScreen>(slot))
        screenKey = saved->screen.empty() ? defaultKey : saved->screen;
    // The literal suffix is cleared so that only the key supplies the added text.
    sprite->suffix.clear();
    sprite->suffixKey = screenKey;
    // With the key "map" the entry text is hidden unless append is set. With an empty key it shows
    // in either case, as there is no suffix to take its place.
    sprite->showEntryText = append || screenKey.empty();
    // The fields are written directly, so the sprite has to be marked as changed by hand.
    sprite->dirty = true;
    return kActionDone;
}

SaveScreen::SaveScreen(const XmlElement* element) : slot(readActiveSlot(element)) {}

int SaveScreen::run(Context*, void**)
{
    // Fills the same field that set_current_screen and restore_screen read.
    if (auto* saved = slotSection<profileSections::CurrentScreen>(slot))
        saved->screen = LayerStack::bottomName();
    return kActionDone;
}

int RestoreScreen::run(Context*, void**)
{
    // There is no slot here, so a screen saved to another profile is not used until that profile
    // is the active one.
    const auto* saved = activeSection<profileSections::CurrentScreen>();
    // The event is posted even without a section, with an empty screen name.
    postEvent<EventSetScreenArgListType>(saved ? saved->screen : std::string());
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerStateSaveActions()
{
    using namespace actions;
    // Saving and restoring share one class and differ only in the flag, which is why these four
    // need a lambda: createFromElement is used for the types built without such an extra argument.
    registerAction("save_state",
                   [](const XmlElement* element) -> Action* { return new SaveRestoreState(element, true); });
    registerAction("restore_state",
                   [](const XmlElement* element) -> Action* { return new SaveRestoreState(element, false); });
    registerAction("save_sprite_set",
                   [](const XmlElement* element) -> Action* { return new SaveRestoreSpriteSet(element, true); });
    registerAction("restore_sprite_set",
                   [](const XmlElement* element) -> Action* { return new SaveRestoreSpriteSet(element, false); });
    registerAction("set_current_screen", createFromElement<SetCurrentScreen>);
    registerAction("save_screen", createFromElement<SaveScreen>);
    registerAction("restore_screen", createFromElement<RestoreScreen>);
}

} // namespace kesto
