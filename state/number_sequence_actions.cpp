/*
 * Builds, undoes, completes and shows the number sequences held in the active profile's
 * VORENProfile section. One action adds a question from the sprites of a set, others push or pop
 * digits of the entry in progress, and a condition asks the section to complete that entry.
 * SetNumberSequence then puts a question, an answer or the entry into a string sprite. Without an
 * active section the actions change nothing and still return kActionDone.
 */
#include "state/cognitive_actions.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/string_sprite.h"
#include "state/profile.h"
#include "state/voren_profile_section.h"

namespace kesto::actions {
namespace {

using profileSections::VORENProfile;

// One character per digit, two spaces between each two.
std::u16string spacedDigits(const DigitList& digits)
{
    // Digits 4 and 7 give "4  7". A value has to be at most 9 to land on a digit character.
    std::u16string text;
    for (std::uint32_t digit : digits) {
        if (!text.empty())
            text += u"  ";
        text += static_cast<char16_t>(u'0' + digit);
    }
    return text;
}

const DigitList& lastOrEmpty(const std::vector<DigitList>& lists)
{
    // Static because it is returned by reference and must outlive the call.
    static const DigitList kEmpty;
    return lists.empty() ? kEmpty : lists.back();
}

} // namespace

AddNumberSequence::AddNumberSequence(const XmlElement* element) : spriteSet(element->readText("sprite_set")) {}

int AddNumberSequence::run(Context* context, void**)
{
    auto* section = activeSection<VORENProfile>();
    const SpriteSet* set = spriteSet.resolve(*context);
    if (!section || !set)
        return kActionDone;
    DigitList digits;
    for (const SpriteSet::Entry& entry : set->entries) {
        // An entry without a sprite counts as 0, and zeros are left out: names giving 3, 0 and 5
        // make the question 3, 5. The question is added even when no digit remains.
        std::uint32_t digit = entry.sprite ? nameDigit(entry.sprite->name) : 0;
        if (digit != 0)
            digits.push_back(digit);
    }
    section->addSequenceQuestion(std::move(digits));
    return kActionDone;
}

AddNumberSequenceDigit::AddNumberSequenceDigit(const XmlElement* element) : sprite(element->readText("sprite")) {}

int AddNumberSequenceDigit::run(Context* context, void**)
{
    auto* section = activeSection<VORENProfile>();
    Sprite* digit = sprite.resolve(*context);
    // A 0 from nameDigit is kept here, unlike in AddNumberSequence.
    if (section && digit)
        section->sequenceEntry.push_back(nameDigit(digit->name));
    return kActionDone;
}

int UndoNumberSequence::run(Context*, void**)
{
    auto* section = activeSection<VORENProfile>();
    // The empty check is needed because pop_back on an empty vector is undefined.
    if (section && !section->sequenceEntry.empty())
        section->sequenceEntry.pop_back();
    return kActionDone;
}

bool CompleteNumberSequence::test(Context*)
{
    auto* section = activeSection<VORENProfile>();
    // False without a section; otherwise the section's own result is passed on.
    return section && section->completeSequenceEntry();
}

SetNumberSequence::SetNumberSequence(const XmlElement* element)
    : SceneCondition(element), string(element->readText("string"), StringSprite::registeredKindId()),
      correct(getBoolAttribute(element, "correct", false)), question(getBoolAttribute(element, "question", false))
{
}

TestOutcome SetNumberSequence::evaluate(Context* context)
{
    auto* text = dynamic_cast<StringSprite*>(string.resolveTyped(*context));
    if (!text)
        return TestOutcome::Unresolved;
    std::u16string shown;
    if (const auto* section = activeSection<VORENProfile>()) {
        // "correct" wins when both attributes are set; with neither, the entry in progress is
        // shown.
        if (correct)
            shown = spacedDigits(lastOrEmpty(section->sequenceAnswers));
        else if (question)
            shown = spacedDigits(lastOrEmpty(section->sequenceQuestions));
        else
            shown = spacedDigits(section->sequenceEntry);
    }
    // Taken before the move below, after which the content of shown can't be relied on.
    bool showsSomething = !shown.empty();
    // Assigned even when empty, so a missing section or an empty list wipes the digits shown
    // before.
    text->suffix = std::move(shown);
    text->suffixKey.clear();
    text->showEntryText = false;
    text->dirty = true;
    return outcomeOf(showsSomething);
}

} // namespace kesto::actions
