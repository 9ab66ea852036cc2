/*
 * Ties the script keywords for subject data, token counts, word recall, number sequences, symbol
 * coding and the towers tasks to factories that build their actions from an XML element. Nothing
 * here is registered until registerCognitiveActions is called. The strings are what scripts write,
 * so changing one breaks the scripts that use it, while a class can be renamed freely.
 */
#include "state/cognitive_actions.h"

#include "script/action_registry.h"

namespace kesto {

void registerCognitiveActions()
{
    using namespace actions;
    registerAction("set_subject_data", createFromElement<SetSubjectData>);
    // Two keywords share one class, told apart by the flag: true for drops, false for errors. The
    // return type is spelled out because the lambda would otherwise return the derived pointer
    // type.
    registerAction("set_token_drops",
                   [](const XmlElement* element) -> Action* { return new SetTokenDropsErrors(element, true); });
    registerAction("set_token_errors",
                   [](const XmlElement* element) -> Action* { return new SetTokenDropsErrors(element, false); });
    registerAction("add_word_recall", createFromElement<AddWordRecall>);
    registerAction("undo_word_recall", createFromElement<UndoWordRecall>);
    registerAction("complete_word_recall_trial", createFromElement<CompleteWordRecallTrial>);
    registerAction("if_has_word_recall", createFromElement<IfHasWordRecall>);
    registerAction("set_word_recall_count", createFromElement<SetWordRecallCount>);
    registerAction("add_number_sequence", createFromElement<AddNumberSequence>);
    registerAction("add_number_sequence_digit", createFromElement<AddNumberSequenceDigit>);
    registerAction("undo_number_sequence", createFromElement<UndoNumberSequence>);
    registerAction("complete_number_sequence", createFromElement<CompleteNumberSequence>);
    registerAction("set_number_sequence", createFromElement<SetNumberSequence>);
    registerAction("record_symbol_coding_answer", createFromElement<RecordSymbolCodingAnswer>);
    registerAction("set_towers_of_london", createFromElement<SetTowersOfLondon>);
    registerAction("advance_towers_of_london", createFromElement<AdvanceTowersOfLondon>);
    registerAction("record_towers_answer", createFromElement<RecordTowersAnswer>);
    registerAction("set_towers_of_london_string", createFromElement<SetTowersOfLondonString>);
}

} // namespace kesto
