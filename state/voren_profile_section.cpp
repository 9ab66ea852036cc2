/*
 * Collects a subject's details and test answers, and converts them to and from the XML of a saved
 * profile. Word recall and number sequences are built in steps: words gather in currentTrial until
 * the trial is completed, and a sequence question is added before its entry is completed and
 * judged. Finished trials, questions and responses are saved; the trial or entry in progress and
 * the sorted sequence answers are not.
 */
#include "state/voren_profile_section.h"

#include "core/number_parse.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"

#include <algorithm>

namespace kesto::profileSections {
namespace {

std::uint32_t recordAttribute(const XmlElement* element, const char* name)
{
    const char* text = element->findAttribute(name);
    return text ? parseUnsigned32(text) : 0;
}

// The digits of an attribute, its entities decoded first; empty when absent.
DigitList digitAttribute(const XmlElement* element, const char* name)
{
    std::u16string text;
    if (const char* value = element->findAttribute(name))
        decodeXmlText(value, text);
    return parseDigitList(text);
}

void writeDigitAttribute(XmlWriter& writer, const char* name, const DigitList& digits)
{
    writer.writeStringAttribute(name, formatDigitList(digits));
}

// Takes its list by value, so the caller's question keeps the order in which it was asked.
DigitList sortedDigits(DigitList digits)
{
    std::sort(digits.begin(), digits.end());
    return digits;
}

// A pair of answer lists, "correct" and "subject", of a child element.
void writeAnswerPair(XmlWriter& writer, const char* name, const DigitList& correct, const DigitList& subject)
{
    writer.beginElement(name);
    writeDigitAttribute(writer, "correct", correct);
    writeDigitAttribute(writer, "subject", subject);
    writer.endElement();
}

void readAnswerPair(const XmlElement* element, const char* name, DigitList& correct, DigitList& subject)
{
    const XmlElement* child = element->findChild(name);
    // A missing child leaves both lists as they were.
    if (!child)
        return;
    correct = digitAttribute(child, "correct");
    subject = digitAttribute(child, "subject");
}

} // namespace

// These names are the saved format: renaming one leaves values stored under the old name unread.
// The order must match the table of data attributes that SetSubjectData uses, since the two are
// joined by index.
const std::array<const char*, VORENProfile::kSubjectFieldCount> VORENProfile::kSubjectAttributes = {
    "site_id", "subject_id",      "version",         "symbols_version", "towers_version", "visit_number",
    "rater_initials", "date",     "date_of_birth",   "age",             "sex",            "primary_language",
    "education_level", "handedness", "colorblind",   "comments",
};

void VORENProfile::read(const XmlElement* element)
{
    for (std::size_t field = 0; field < kSubjectFieldCount; ++field) {
        subject[field].clear();
        // The field was cleared first, so an absent attribute gives an empty text.
        if (const char* text = element->findAttribute(kSubjectAttributes[field]))
            decodeXmlText(text, subject[field]);
    }
    tokenDrops = recordAttribute(element, "token_drops");
    tokenErrors = recordAttribute(element, "token_errors");
    if (const XmlElement* recall = element->findChild("word_recall")) {
        for (const XmlElement* trial = recall->firstChild; trial; trial = trial->nextSibling) {
            // The position of a child is the word's number, so a word without a "count" still adds
            // a 0 to keep the later ones in place.
            std::vector<std::uint32_t>& counts = wordRecallTrials.emplace_back();
            for (const XmlElement* word = trial->firstChild; word; word = word->nextSibling)
                counts.push_back(recordAttribute(word, "count"));
        }
    }
    if (const XmlElement* sequences = element->findChild("number_sequences")) {
        for (const XmlElement* question = sequences->firstChild; question; question = question->nextSibling) {
            // Goes through addSequenceQuestion so that the sorted answer, which is not in the
            // file, is built again beside the question.
            addSequenceQuestion(digitAttribute(question, "question"));
            sequenceResponses.push_back(digitAttribute(question, "subject"));
        }
    }
    readAnswerPair(element, "symbol_coding", symbolCodingCorrect, symbolCodingSubject);
    readAnswerPair(element, "towers", towersCorrect, towersSubject);
}

void VORENProfile::write(XmlWriter& writer)
{
    for (std::size_t field = 0; field < kSubjectFieldCount; ++field)
        writer.writeWideStringAttribute(kSubjectAttributes[field], subject[field]);
    writer.writeUIntAttribute("token_drops", tokenDrops);
    writer.writeUIntAttribute("token_errors", tokenErrors);

    writer.beginElement("word_recall");
    for (const auto& trial : wordRecallTrials) {
        writer.beginElement("trial");
        // Zeros are written too; leaving one out would shift the numbers of the words after it
        // when the trial is read back.
        for (std::uint32_t count : trial) {
            writer.beginElement("word");
            writer.writeUIntAttribute("count", count);
            writer.endElement();
        }
        writer.endElement();
    }
    writer.endElement();

    writer.beginElement("number_sequences");
    for (std::size_t i = 0; i < sequenceQuestions.size(); ++i) {
        writer.beginElement("question");
        writeDigitAttribute(writer, "question", sequenceQuestions[i]);
        // A question may still be waiting for its response; it is then saved with an empty list,
        // and the bounds check keeps the read inside the responses.
        writeDigitAttribute(writer, "subject", i < sequenceResponses.size() ? sequenceResponses[i] : DigitList{});
        writer.endElement();
    }
    writer.endElement();

    writeAnswerPair(writer, "symbol_coding", symbolCodingCorrect, symbolCodingSubject);
    writeAnswerPair(writer, "towers", towersCorrect, towersSubject);
}

bool VORENProfile::addWordRecall(std::uint32_t word)
{
    // kMaxWordNumber itself is accepted. A larger number is refused and leaves the trial as it
    // was.
    if (word > kMaxWordNumber)
        return false;
    currentTrial.push_back(word);
    return true;
}

void VORENProfile::completeWordRecallTrial()
{
    // Turns the recalled words into counts indexed by word number: words 2, 4 and 2 give a largest
    // of 4 and the list 0, 0, 2, 0, 1. A trial with no words is kept as a single 0.
    std::uint32_t largest = 0;
    for (std::uint32_t word : currentTrial)
        largest = std::max(largest, word);
    // addWordRecall bounds the word numbers, so the list stays small.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(largest) + 1, 0);
    for (std::uint32_t word : currentTrial)
        ++counts[word];
    wordRecallTrials.push_back(std::move(counts));
    currentTrial.clear();
}

void VORENProfile::addSequenceQuestion(DigitList digits)
{
    // The sorted copy is made before the digits are moved away; the other order would sort a list
    // that had already been given up.
    sequenceAnswers.push_back(sortedDigits(digits));
    sequenceQuestions.push_back(std::move(digits));
}

bool VORENProfile::completeSequenceEntry()
{
    // The response is stored whether it is right or not, and the clear makes the moved-from entry
    // empty for the next question.
    sequenceResponses.push_back(std::move(sequenceEntry));
    sequenceEntry.clear();
    // The entry must give the latest question's digits in ascending order: for 7, 2, 5 the entry
    // 2, 5, 7 is right and 7, 2, 5 is not. With no question added yet the result is false.
    return !sequenceAnswers.empty() && sequenceAnswers.back() == sequenceResponses.back();
}

} // namespace kesto::profileSections
