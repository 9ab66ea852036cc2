/*
 * Feeds the word-recall trial held by the active VORENProfile section. The number nameNumber takes
 * from a sprite's name stands for the recalled word; it is appended to currentTrial, taken off its
 * end again, or counted there, until the trial is closed into a list of counts. The section is
 * looked up anew on each run, and without one the actions finish without effect and the conditions
 * report false or a count of 0.
 */
#include "state/cognitive_actions.h"

#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/string_sprite.h"
#include "state/profile.h"
#include "state/voren_profile_section.h"

#include <algorithm>

namespace kesto::actions {

using profileSections::VORENProfile;

AddWordRecall::AddWordRecall(const XmlElement* element) : sprite(element->readText("sprite")) {}

int AddWordRecall::run(Context* context, void**)
{
    auto* section = activeSection<VORENProfile>();
    Sprite* word = sprite.resolve(*context);
    // A number above kMaxWordNumber is refused by addWordRecall, and the action is still done.
    if (section && word)
        section->addWordRecall(nameNumber(word->name));
    return kActionDone;
}

int UndoWordRecall::run(Context*, void**)
{
    auto* section = activeSection<VORENProfile>();
    // pop_back on an empty vector is undefined, so an undo with nothing recalled must stop here.
    if (section && !section->currentTrial.empty())
        section->currentTrial.pop_back();
    return kActionDone;
}

int CompleteWordRecallTrial::run(Context*, void**)
{
    if (auto* section = activeSection<VORENProfile>())
        section->completeWordRecallTrial();
    return kActionDone;
}

bool IfHasWordRecall::test(Context*)
{
    const auto* section = activeSection<VORENProfile>();
    return section && !section->currentTrial.empty();
}

SetWordRecallCount::SetWordRecallCount(const XmlElement* element)
    : SceneCondition(element), sprite(element->readText("sprite")),
      string(element->readText("string"), StringSprite::registeredKindId())
{
}

TestOutcome SetWordRecallCount::evaluate(Context* context)
{
    Sprite* word = sprite.resolve(*context);
    auto* text = dynamic_cast<StringSprite*>(string.resolveTyped(*context));
    // Both sprites are needed before anything is written, so an unresolved one leaves the text as
    // it was.
    if (!word || !text)
        return TestOutcome::Unresolved;
    const auto* section = activeSection<VORENProfile>();
    std::uint32_t number = nameNumber(word->name);
    // For a trial of 4, 7, 4 and a sprite numbered 4 the count is 2. A count of 0 is still written
    // to the text, though the outcome is then false.
    auto count = section ? static_cast<std::uint32_t>(
                               std::count(section->currentTrial.begin(), section->currentTrial.end(), number))
                         : 0u;
    setNumberText(3, text, count, u",", 0);
    text->showEntryText = false;
    return outcomeOf(count != 0);
}

} // namespace kesto::actions
