/*
 * Copies what the scene shows into the VORENProfile section of the active profile: the texts of
 * string sprites, one of two token counters, and the digits of symbol-coding answers. The
 * constructors keep references and expressions taken from the element, and run resolves them
 * against the present scene. Without an active section, run changes nothing and still reports that
 * it is done.
 */
#include "state/cognitive_actions.h"

#include "core/xml_element.h"
#include "scene/sprites/string_sprite.h"
#include "state/profile.h"
#include "state/voren_profile_section.h"

namespace kesto::actions {
namespace {

using profileSections::VORENProfile;

// The data's names for the subject texts, in the section's order; two of
// them differ from the names in the profiles file.
constexpr std::array<const char*, VORENProfile::kSubjectFieldCount> kSubjectDataAttributes = {
    "site_id", "subject_id", "version",         "symbols_version", "towers_version", "visit_number",
    "rater_initials", "date", "date_of_birth",  "age",             "sex",            "primary_language",
    "education_level", "hand", "color_blind",   "comments",
};

} // namespace

SetSubjectData::SetSubjectData(const XmlElement* element)
{
    // Index n means the same text in fields, in the attribute table and in the section's subject
    // array, so all three must keep one order; index 13, for example, is "hand" here and
    // "handedness" in the saved profile.
    for (std::size_t field = 0; field < fields.size(); ++field)
        fields[field] = ObjectRef(element->readText(kSubjectDataAttributes[field]), StringSprite::registeredKindId());
}

int SetSubjectData::run(Context* context, void**)
{
    auto* section = activeSection<VORENProfile>();
    if (!section)
        return kActionDone;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        std::u16string& text = section->subject[field];
        // Cleared before the sprite is looked up, so a sprite that does not resolve leaves an
        // empty text and not the one from an earlier run.
        text.clear();
        if (auto* sprite = dynamic_cast<StringSprite*>(fields[field].resolveTyped(*context)))
            sprite->getText(text);
    }
    return kActionDone;
}

SetTokenDropsErrors::SetTokenDropsErrors(const XmlElement* element, bool countDrops) : drops(countDrops)
{
    value.parse(element->findAttribute(drops ? "drops" : "errors"));
}

int SetTokenDropsErrors::run(Context*, void**)
{
    if (auto* section = activeSection<VORENProfile>()) {
        std::uint32_t& counter = drops ? section->tokenDrops : section->tokenErrors;
        counter = value.applyUnsigned(counter);
    }
    return kActionDone;
}

RecordSymbolCodingAnswer::RecordSymbolCodingAnswer(const XmlElement* element)
    : correct(element->readText("correct")), subject(element->readText("subject"))
{
}

int RecordSymbolCodingAnswer::run(Context* context, void**)
{
    auto* section = activeSection<VORENProfile>();
    Sprite* correctSprite = correct.resolve(*context);
    Sprite* subjectSprite = subject.resolve(*context);
    // All three are needed before either list grows, so entry i of the correct list keeps its
    // partner at entry i of the subject list.
    if (!section || !correctSprite || !subjectSprite)
        return kActionDone;
    section->symbolCodingCorrect.push_back(nameDigit(correctSprite->name));
    section->symbolCodingSubject.push_back(nameDigit(subjectSprite->name));
    return kActionDone;
}

} // namespace kesto::actions
