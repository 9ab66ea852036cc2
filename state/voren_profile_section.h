#pragma once

#include "state/cognitive_digits.h"
#include "state/profile_section.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto::profileSections {

// The "VORENProfile" save section: the data of the test subject and every
// answer recorded by the cognitive tests. The running word-recall trial and
// the sequence being entered are not saved.
class VORENProfile : public ProfileSection {
public:
    // The subject texts, in the order of their attributes.
    enum SubjectField : std::size_t {
        kSiteId,
        kSubjectId,
        kVersion,
        kSymbolsVersion,
        kTowersVersion,
        kVisitNumber,
        kRaterInitials,
        kDate,
        kDateOfBirth,
        kAge,
        kSex,
        kPrimaryLanguage,
        kEducationLevel,
        kHandedness,
        kColorblind,
        kComments,
        kSubjectFieldCount,
    };
    // The attribute names of the subject texts in the profiles file.
    static const std::array<const char*, kSubjectFieldCount> kSubjectAttributes;

    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // Word numbers above this are refused: a trial's counts run from 0 to the
    // largest word number, so a sprite named with a huge number would ask for
    // a huge list.
    static constexpr std::uint32_t kMaxWordNumber = 10000;

    // Appends the word number to the running trial; false above the bound.
    bool addWordRecall(std::uint32_t word);
    // Closes the running trial: one count per word number from 0 to the
    // largest recalled (a single 0 for an empty trial).
    void completeWordRecallTrial();
    // Records the question and its expected answer, its digits sorted.
    void addSequenceQuestion(DigitList digits);
    // Records the entry as the response to the last question and empties it;
    // true when it equals the expected answer (false with no question).
    bool completeSequenceEntry();

    std::array<std::u16string, kSubjectFieldCount> subject;
    // Per trial, how often each word number was recalled.
    std::vector<std::vector<std::uint32_t>> wordRecallTrials;
    // The word numbers of the running trial, in the order recalled.
    std::vector<std::uint32_t> currentTrial;
    std::vector<DigitList> sequenceQuestions;
    std::vector<DigitList> sequenceAnswers;
    std::vector<DigitList> sequenceResponses;
    DigitList sequenceEntry;
    std::uint32_t tokenDrops = 0;
    std::uint32_t tokenErrors = 0;
    DigitList symbolCodingCorrect;
    DigitList symbolCodingSubject;
    DigitList towersCorrect;
    DigitList towersSubject;
};

} // namespace kesto::profileSections
