/*
 * Connects the scene to the current Tower of London set: choosing a set, moving it on, recording
 * an answer and showing the set's name. A set must be selected before it can advance or supply a
 * problem. The recorded answers go to the VORENProfile section of the active profile, while the
 * position stays in the set itself.
 */
#include "state/cognitive_actions.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/towers_events.h"
#include "state/profile.h"
#include "state/towers_of_london.h"
#include "state/voren_profile_section.h"

namespace kesto::actions {

using resourceItems::TowersOfLondon;

SetTowersOfLondon::SetTowersOfLondon(const XmlElement* element) : name(element->readText("name")) {}

int SetTowersOfLondon::run(Context* context, void**)
{
    TowersOfLondon::select(name.evaluate(*context));
    return kActionDone;
}

bool AdvanceTowersOfLondon::test(Context*)
{
    // Without a current set the test is false and advance is not called, but the update event is
    // still posted.
    bool advanced = currentTowersOfLondon && currentTowersOfLondon->advance();
    // The board draws the problem when the deferred calls run, whatever the
    // outcome.
    postEvent<EventTowersOfLondonUpdatedArgListType>();
    return advanced;
}

RecordTowersAnswer::RecordTowersAnswer(const XmlElement* element) : subject(element->readText("subject")) {}

int RecordTowersAnswer::run(Context* context, void**)
{
    auto* section = activeSection<profileSections::VORENProfile>();
    Sprite* chosen = subject.resolve(*context);
    const resourceItems::TowersProblem* problem =
        currentTowersOfLondon ? currentTowersOfLondon->currentProblem() : nullptr;
    // The section, the chosen sprite and a problem must all be there before anything is stored, so
    // the correct and subject lists grow together and stay paired by index.
    if (!section || !chosen || !problem)
        return kActionDone;
    section->towersCorrect.push_back(nameDigit(problem->solution));
    section->towersSubject.push_back(nameDigit(chosen->name));
    return kActionDone;
}

SetTowersOfLondonString::SetTowersOfLondonString(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()),
      append(getBoolAttribute(element, "append", false))
{
}

int SetTowersOfLondonString::run(Context* context, void**)
{
    auto* text = dynamic_cast<StringSprite*>(string.resolveTyped(*context));
    if (!text)
        return kActionDone;
    text->suffix.clear();
    text->suffixKey = currentTowersOfLondon ? currentTowersOfLondon->name : std::string();
    // With no set selected the key is empty, so the sprite's own text is turned on even without
    // "append".
    text->showEntryText = append || text->suffixKey.empty();
    text->dirty = true;
    return kActionDone;
}

} // namespace kesto::actions
