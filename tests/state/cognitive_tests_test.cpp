// The cognitive tests: the digits taken from sprite names, the actions that
// record word recall, number sequences, symbol coding and the subject data,
// the Tower of London sets stepped by the actions, and the VORENProfile
// section written and read back.

#include "core/deferred_call_queue.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/event.h"
#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "scene/sprites/sprite_set.h"
#include "screen_items/towers_events.h"
#include "state/cognitive_digits.h"
#include "state/towers_of_london.h"
#include "state/voren_profile_section.h"
#include "tests/state/state_action_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using profileSections::VORENProfile;
using Counts = std::vector<std::uint32_t>;

// Writes the section inside an element opened here, because it adds attributes to the open element
// as well as children. The text is taken from the first buffer block alone, so it has to fit
// there.
std::string sectionText(VORENProfile& section)
{
    XmlWriter writer;
    writer.beginElement("section");
    section.write(writer);
    writer.endElement();
    const OutputBuffer& buffer = writer.buffer();
    return std::string(reinterpret_cast<const char*>(buffer.block(0)), buffer.blockBytes(0));
}

class CognitiveTestsTest : public test::StateActionScene {
protected:
    // A live reference to the active section, the same object the actions change, so a test can
    // prepare values before an action and check them after it.
    static VORENProfile& records() { return *activeSection<VORENProfile>(); }

    StringSprite* number = addString(room, "number", "<string key=\"greeting\"/>");
    // Runs the action with number as the context's sprite and returns the text number shows
    // afterwards; taken receives the branch the action chose. The action itself has to name
    // "number" as its string for the returned text to be its result.
    std::u16string shownAfter(const std::string& action, std::string* taken = nullptr)
    {
        std::string result = branch(action, Context{room, number, nullptr});
        if (taken)
            *taken = result;
        return shown(number);
    }
    // The sprites are created in the room and also listed in the set. Their order matters, since a
    // number sequence takes its digits in set order.
    SpriteSet* setOf(const char* setName, std::initializer_list<const char*> spriteNames)
    {
        SpriteSet* set = room->addSpriteSet(setName);
        for (const char* spriteName : spriteNames)
            set->addSprite(addSprite(room, spriteName), room);
        return set;
    }
};

TEST(CognitiveDigits, NamesGiveTheirLastDigitOrTheirFirstNumber)
{
    struct Case {
        const char* name;
        std::uint32_t digit;
        std::uint32_t number;
    };
    // In these rows the digit is the last one that is not 0, so "digit_10" gives 1 and
    // "word4000000000" gives 4. The number is the first run of digits, so "b3x7" gives 3. A name
    // without digits gives 0 for both and cannot be told from "answer_0".
    for (const Case& c : {Case{"digit_10", 1, 10}, Case{"answer_0", 0, 0}, Case{"b3x7", 7, 3}, Case{"word12b", 2, 12},
                          Case{"plain", 0, 0}, Case{"", 0, 0}, Case{"word4000000000", 4, 4000000000u}}) {
        EXPECT_EQ(nameDigit(c.name), c.digit) << c.name;
        EXPECT_EQ(nameNumber(c.name), c.number) << c.name;
    }
    EXPECT_EQ(formatDigitList({3, 1, 4}), "3-1-4");
    EXPECT_EQ(formatDigitList({}), "");
    EXPECT_EQ(parseDigitList(u"7-2-5"), (DigitList{7, 2, 5}));
    EXPECT_EQ(parseDigitList(u"x1 0;9"), (DigitList{1, 0, 9})) << "other characters are skipped";
}

TEST_F(CognitiveTestsTest, WordRecallCountsEachWordOfATrial)
{
    // The actions look words up as sprites of the room, so each word needs one; the name "missing"
    // used below has none and adds nothing.
    for (const char* name : {"word1", "word2", "word3", "word4000000000"})
        addSprite(room, name);
    EXPECT_EQ(branch("<if_has_word_recall/>"), "false");
    // The entries are 3, 1, 3 and 2. The undo removes the 2, and the unknown sprite leaves the
    // list as it is.
    runActions("<add_word_recall sprite=\"word3\"/><add_word_recall sprite=\"word1\"/>"
               "<add_word_recall sprite=\"word3\"/><add_word_recall sprite=\"word2\"/><undo_word_recall/>"
               "<add_word_recall sprite=\"missing\"/>",
               Context{room});
    EXPECT_EQ(records().currentTrial, (Counts{3, 1, 3})) << "undo takes the last word";
    EXPECT_EQ(branch("<if_has_word_recall/>"), "true");

    std::string taken;
    // The count is that of word3 in the trial still being entered, and the branch is "true" when
    // it is above 0.
    EXPECT_EQ(shownAfter("<set_word_recall_count sprite=\"word3\" string=\"number\"/>", &taken), u"2");
    EXPECT_EQ(taken, "true");
    EXPECT_EQ(shownAfter("<set_word_recall_count sprite=\"word2\" string=\"number\"/>", &taken), u"0")
        << "the sprite's own text gives way to the count";
    EXPECT_EQ(taken, "false");
    // When the sprite or the string cannot be found, neither branch is taken, so the result is
    // empty rather than "false".
    EXPECT_EQ(branch("<set_word_recall_count sprite=\"gone\" string=\"number\"/>", Context{room}), "");
    EXPECT_EQ(branch("<set_word_recall_count sprite=\"word3\" string=\"gone\"/>", Context{room}), "");

    // Completing turns the entered words into counts indexed by word number and starts a new
    // trial. The second completion therefore finds no words, and the undo at the end has nothing
    // to remove.
    runActions("<complete_word_recall_trial/><complete_word_recall_trial/>"
               "<add_word_recall sprite=\"word4000000000\"/><complete_word_recall_trial/><undo_word_recall/>",
               Context{room});
    ASSERT_EQ(records().wordRecallTrials.size(), 3u);
    // Words 3, 1, 3 give one at index 1 and two at index 3. The list ends at the highest word
    // number, and indexes 0 and 2 are filled with 0.
    EXPECT_EQ(records().wordRecallTrials[0], (Counts{0, 1, 0, 2}));
    EXPECT_EQ(records().wordRecallTrials[1], (Counts{0})) << "an empty trial";
    // Used as an index, the number 4000000000 would need a list of more than four billion counts,
    // so the trial ends like an empty one.
    EXPECT_EQ(records().wordRecallTrials[2], (Counts{0})) << "a huge word number is refused, no huge list made";
    EXPECT_TRUE(records().currentTrial.empty());
}

TEST_F(CognitiveTestsTest, NumberSequencesRecordQuestionsAnswersAndResponses)
{
    setOf("question", {"digit_7", "digit_2", "digit_5"});
    setOf("zeros", {"digit_0", "digit_4"});
    runActions("<add_number_sequence sprite_set=\"question\"/><add_number_sequence sprite_set=\"missing\"/>",
               Context{room});
    // The question keeps the order of the sprite set, and its answer is the same digits in
    // ascending order. The unknown set adds no question.
    EXPECT_EQ(records().sequenceQuestions, (std::vector<DigitList>{{7, 2, 5}}));
    EXPECT_EQ(records().sequenceAnswers, (std::vector<DigitList>{{2, 5, 7}}));

    std::string taken;
    // The attributes choose the list to show: question with correct gives the sorted answer,
    // question alone the digits as asked, and neither the response being entered.
    EXPECT_EQ(shownAfter("<set_number_sequence string=\"number\" correct=\"1\" question=\"1\"/>", &taken),
              u"2  5  7");
    EXPECT_EQ(taken, "true");
    EXPECT_EQ(shownAfter("<set_number_sequence string=\"number\" question=\"1\"/>"), u"7  2  5");
    EXPECT_EQ(shownAfter("<set_number_sequence string=\"number\"/>", &taken), u"") << "nothing entered yet";
    EXPECT_EQ(taken, "false");

    // The entry grows to 2, 4; the undo drops the 4, and 5 and 7 complete it to 2, 5, 7.
    runActions("<add_number_sequence_digit sprite=\"digit_2\"/><add_number_sequence_digit sprite=\"digit_4\"/>"
               "<undo_number_sequence/><add_number_sequence_digit sprite=\"digit_5\"/>"
               "<add_number_sequence_digit sprite=\"digit_7\"/>",
               Context{room});
    EXPECT_EQ(shownAfter("<set_number_sequence string=\"number\"/>"), u"2  5  7");
    EXPECT_EQ(branch("<complete_number_sequence/>", Context{room}), "true");
    runActions("<add_number_sequence_digit sprite=\"digit_2\"/><add_number_sequence_digit sprite=\"digit_7\"/>"
               "<add_number_sequence_digit sprite=\"digit_5\"/>",
               Context{room});
    // No new question was added, so this response is held against the same answer 2, 5, 7. The
    // right digits in the wrong order fail.
    EXPECT_EQ(branch("<complete_number_sequence/>", Context{room}), "false") << "the digits out of order";
    // A wrong response is recorded like a right one, and each completion empties the entry for the
    // next.
    EXPECT_EQ(records().sequenceResponses, (std::vector<DigitList>{{2, 5, 7}, {2, 7, 5}}));
    EXPECT_TRUE(records().sequenceEntry.empty());

    runActions("<add_number_sequence sprite_set=\"zeros\"/>", Context{room});
    // A digit of 0 is also what a name without digits gives, so it cannot stand for a real digit
    // in a question.
    EXPECT_EQ(records().sequenceQuestions.back(), (DigitList{4})) << "zeros are left out";
    EXPECT_EQ(branch("<set_number_sequence string=\"gone\"/>", Context{room}), "");

    // Assigning through the reference resets the active section in place, so the next action sees
    // no questions.
    records() = VORENProfile{};
    EXPECT_EQ(branch("<complete_number_sequence/>"), "false") << "no question recorded";
}

TEST_F(CognitiveTestsTest, SubjectDataTokenCountersAndSymbolCodingGoToTheSection)
{
    addString(room, "site", "<string key=\"greeting\"/>");
    addString(room, "hand", "<string key=\"hall\"/>");
    addString(room, "blind", "<string key=\"menu\"/>");
    for (const char* name : {"symbol_3", "symbol_5"})
        addSprite(room, name);
    // An old comment is planted because set_subject_data writes the fields it has no attribute for
    // too, and this one must end up empty.
    records().subject[VORENProfile::kComments] = u"old";
    records().tokenErrors = 5;
    // The attribute names differ from the fields they fill. handedness="site" is a decoy: were it
    // read, the field would hold "Hello" instead of "The hall".
    runActions("<set_subject_data site_id=\"site\" hand=\"hand\" color_blind=\"blind\" handedness=\"site\"/>"
               "<set_token_errors errors=\"+1\"/><set_token_errors/><set_token_drops drops=\"3\"/>"
               "<set_token_drops drops=\"-5\"/>"
               "<record_symbol_coding_answer correct=\"symbol_3\" subject=\"symbol_5\"/>"
               "<record_symbol_coding_answer correct=\"symbol_3\" subject=\"gone\"/>",
               Context{room});
    EXPECT_EQ(records().subject[VORENProfile::kSiteId], u"Hello");
    EXPECT_EQ(records().subject[VORENProfile::kHandedness], u"The hall") << "read from \"hand\"";
    EXPECT_EQ(records().subject[VORENProfile::kColorblind], u"Main menu") << "read from \"color_blind\"";
    EXPECT_EQ(records().subject[VORENProfile::kComments], u"") << "no string sprite gives the empty text";
    // The planted 5 goes up by "+1" to 6, and the call without an attribute keeps it.
    EXPECT_EQ(records().tokenErrors, 6u) << "counted up from the saved value, then kept";
    // "3" sets the count and "-5" subtracts, so 3 - 5 stops at 0 instead of wrapping to a huge
    // unsigned number.
    EXPECT_EQ(records().tokenDrops, 0u) << "never below 0";
    // The second answer names a subject sprite that does not exist, and neither list receives an
    // entry. The two lists must stay equally long, as their entries belong together by position.
    EXPECT_EQ(records().symbolCodingCorrect, (DigitList{3}));
    EXPECT_EQ(records().symbolCodingSubject, (DigitList{5}));
}

TEST_F(CognitiveTestsTest, TheSectionWritesEveryRecordAndReadsItBack)
{
    VORENProfile section;
    section.subject[VORENProfile::kSubjectId] = u"Zo\u00eb & \u65e5\u672c";
    section.tokenDrops = 2;
    section.wordRecallTrials = {{0, 1, 0, 2}, {0}};
    // Adding a question also stores its sorted answer, which is why the answers are not filled in
    // by hand here.
    section.addSequenceQuestion({7, 2, 5});
    section.addSequenceQuestion({3, 1});
    // Two questions but one response: the missing one is written as an empty subject and comes
    // back as an empty list.
    section.sequenceResponses = {{2, 5, 7}};
    section.symbolCodingCorrect = {3, 4};
    section.towersCorrect = {1};
    section.towersSubject = {2};
    std::string text = sectionText(section);
    // The expected bytes are UTF-8: two for the accented letter and three for each of the two
    // characters after the ampersand, which is escaped.
    EXPECT_NE(text.find(" subject_id=\"Zo\xc3\xab &amp; \xe6\x97\xa5\xe6\x9c\xac\" "), std::string::npos) << text;
    EXPECT_NE(text.find(" token_drops=\"2\" token_errors=\"0\">\n"
                        "\t<word_recall>\n"
                        "\t\t<trial>\n\t\t\t<word count=\"0\"/>\n\t\t\t<word count=\"1\"/>\n"
                        "\t\t\t<word count=\"0\"/>\n\t\t\t<word count=\"2\"/>\n\t\t</trial>\n"
                        "\t\t<trial>\n\t\t\t<word count=\"0\"/>\n\t\t</trial>\n"
                        "\t</word_recall>\n"
                        "\t<number_sequences>\n"
                        "\t\t<question question=\"7-2-5\" subject=\"2-5-7\"/>\n"
                        "\t\t<question question=\"3-1\" subject=\"\"/>\n"
                        "\t</number_sequences>\n"
                        "\t<symbol_coding correct=\"3-4\" subject=\"\"/>\n"
                        "\t<towers correct=\"1\" subject=\"2\"/>\n"
                        "</section>\n"),
              std::string::npos)
        << text;

    test::ParsedDocument element(text);
    VORENProfile read;
    read.read(element.get());
    EXPECT_EQ(read.subject, section.subject) << "non-ASCII and escaped texts come back unchanged";
    EXPECT_EQ(read.tokenDrops, 2u);
    EXPECT_EQ(read.wordRecallTrials, section.wordRecallTrials);
    EXPECT_EQ(read.sequenceQuestions, (std::vector<DigitList>{{7, 2, 5}, {3, 1}}));
    // The answers are not part of the written text. Reading rebuilds them by sorting each
    // question, so 3-1 gives 1, 3.
    EXPECT_EQ(read.sequenceAnswers, (std::vector<DigitList>{{2, 5, 7}, {1, 3}})) << "the answers sorted";
    EXPECT_EQ(read.sequenceResponses, (std::vector<DigitList>{{2, 5, 7}, {}})) << "the second response empty";
    EXPECT_EQ(read.symbolCodingCorrect, (DigitList{3, 4}));
    EXPECT_TRUE(read.symbolCodingSubject.empty());
    EXPECT_EQ(read.towersCorrect, (DigitList{1}));
    EXPECT_EQ(read.towersSubject, (DigitList{2}));
    // The section read back holds one more, empty response than the original, yet it writes the
    // same text, so saving it again changes nothing.
    EXPECT_EQ(sectionText(read), text);
}

TEST_F(CognitiveTestsTest, TowerOfLondonSetsAreSelectedAndSteppedByTheActions)
{
    // A position is written as column_slot. The document repeats a ball colour within a problem
    // and a set name within the resources, and the two are treated differently: the later ball
    // replaces the earlier one, while both sets are kept.
    test::ParsedDocument document(
        "<resources>"
        "<towers_of_london name=\"hall\"><problem id=\"a\" solution=\"answer_4\">"
        "<ball color=\"red\" start=\"1_0\" end=\"0_2\"/><ball color=\"blue\" start=\"2\" end=\"1_2\"/>"
        "<ball color=\"red\" start=\"2_1\"/></problem><problem id=\"b\" solution=\"6\"/></towers_of_london>"
        "<towers_of_london name=\"hall\"><problem id=\"other\"/></towers_of_london>"
        "</resources>");
    std::vector<void*> slots;
    for (const XmlElement* item = document.get()->firstChild; item; item = item->nextSibling) {
        void*& slot = slots.emplace_back(nullptr);
        // begin answers false and fills the slot. The repeated call gets the filled slot and must
        // leave both the slot and the list of sets alone.
        EXPECT_FALSE(resourceItemRegistry().begin(item, room, nullptr, &slot));
        void* first = slot;
        resourceItemRegistry().begin(item, room, nullptr, &slot);
        EXPECT_EQ(slot, first) << "a second call builds nothing";
    }
    ASSERT_EQ(towersOfLondonSets().size(), 2u);
    resourceItems::TowersOfLondon& hall = *towersOfLondonSets()[0];
    ASSERT_EQ(hall.problems.size(), 2u);
    const auto& balls = hall.problems[0].balls;
    EXPECT_EQ(balls.at("red").startColumn, 2u) << "a second ball of a colour replaces the first";
    EXPECT_EQ(balls.at("red").startSlot, 1u);
    EXPECT_EQ(balls.at("red").endColumn, 0u);
    EXPECT_EQ(balls.at("blue").startColumn, 2u);
    EXPECT_EQ(balls.at("blue").startSlot, 0u) << "a column alone stands at slot 0";
    EXPECT_EQ(balls.at("blue").endColumn, 1u);
    EXPECT_EQ(balls.at("blue").endSlot, 2u);

    int updates = 0;
    // The listener refers to the local counter and must be disconnected before the test returns.
    // The fatal assertions all stand above this line, so none can leave the test while it is
    // connected.
    int listener = Event<EventTowersOfLondonUpdatedArgListType>::connect(
        [&](const EventTowersOfLondonUpdatedArgListType&) { ++updates; });
    addSprite(room, "choice_7");
    // The subject sprite exists, but without a selected set there is no solution to compare it
    // with, so nothing is recorded.
    runActions("<record_towers_answer subject=\"choice_7\"/>", Context{room});
    EXPECT_TRUE(records().towersCorrect.empty()) << "no set selected";

    runActions("<set_towers_of_london name=\"hall\"/>");
    EXPECT_EQ(currentTowersOfLondon, &hall) << "the first set of the name";
    EXPECT_EQ(branch("<advance_towers_of_london/>"), "true");
    // The first advance marks the set as started and stays at problem 0; without this step the
    // first problem would be skipped.
    EXPECT_EQ(hall.current, 0u) << "the first advance only starts the set";
    EXPECT_EQ(updates, 0) << "the update is posted";
    // The update waits in the deferred queue, so listeners hear of it when the queue runs, not
    // during the action.
    DeferredCallQueue::instance().run();
    EXPECT_EQ(updates, 1);
    // Problem "a" is current, so its solution "answer_4" and the sprite "choice_7" are recorded as
    // 4 and 7.
    runActions("<record_towers_answer subject=\"choice_7\"/>", Context{room});
    EXPECT_EQ(branch("<advance_towers_of_london/>"), "true");
    EXPECT_EQ(hall.current, 1u);
    EXPECT_EQ(branch("<advance_towers_of_london/>"), "false");
    EXPECT_EQ(hall.current, 1u) << "the last problem stays";
    // Selecting the set again goes back to problem 0 but does not clear the started mark, so the
    // next advance moves straight on to problem 1.
    runActions("<set_towers_of_london name=\"hall\"/>");
    EXPECT_EQ(hall.current, 0u);
    EXPECT_EQ(branch("<advance_towers_of_london/>"), "true");
    EXPECT_EQ(hall.current, 1u) << "started stays set";
    DeferredCallQueue::instance().run();
    // One update was delivered before. The three advances since then add three more, including the
    // one that answered "false" at the last problem.
    EXPECT_EQ(updates, 4) << "every advance posts the update";
    Event<EventTowersOfLondonUpdatedArgListType>::disconnect(listener);
    EXPECT_EQ(records().towersCorrect, (DigitList{4}));
    EXPECT_EQ(records().towersSubject, (DigitList{7}));

    // The set named "hall" gives the text "The hall". With append it follows the sprite's own
    // "Hello"; without it, it takes that text's place.
    EXPECT_EQ(shownAfter("<set_towers_of_london_string string=\"number\" append=\"1\"/>"), u"HelloThe hall");
    EXPECT_EQ(shownAfter("<set_towers_of_london_string string=\"number\"/>"), u"The hall");
    // An unknown name does not keep the earlier choice but leaves no set selected, so advancing
    // then answers "false".
    runActions("<set_towers_of_london name=\"unknown\"/>");
    EXPECT_EQ(currentTowersOfLondon, nullptr);
    EXPECT_EQ(shownAfter("<set_towers_of_london_string string=\"number\"/>"), u"Hello") << "no set: the own text";
    EXPECT_EQ(branch("<advance_towers_of_london/>"), "false");
}

} // namespace
} // namespace kesto
