#pragma once

#include "actions/scene_condition.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <array>
#include <cstddef>

namespace kesto {

struct XmlElement;

// The actions of the cognitive tests: they record into the active profile's
// "VORENProfile" section the subject data and the answers taken from the
// names of the sprites the subject touches, show them in string sprites, and
// step through the Tower of London problems. With no active profile they
// record nothing.
namespace actions {

// "set_subject_data": the subject texts from the texts string sprites show.
class SetSubjectData : public Action {
public:
    explicit SetSubjectData(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    // One string reference per subject text, in the section's order.
    std::array<ObjectRef, 16> fields;
};

// "set_token_drops" and "set_token_errors": one counter each.
class SetTokenDropsErrors : public Action {
public:
    SetTokenDropsErrors(const XmlElement* element, bool drops);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    IntValueModifier value;
    bool drops;
};

// "add_word_recall": the number in the sprite's name joins the running
// trial.
class AddWordRecall : public Action {
public:
    explicit AddWordRecall(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
};

// "undo_word_recall": the last word of the running trial goes.
class UndoWordRecall : public Action {
public:
    explicit UndoWordRecall(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "complete_word_recall_trial": records the running trial's counts.
class CompleteWordRecallTrial : public Action {
public:
    explicit CompleteWordRecallTrial(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "if_has_word_recall": the true list while the running trial holds a word.
class IfHasWordRecall : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

// "set_word_recall_count": shows how often the sprite's word was recalled in
// the running trial; the true list when it was. A sprite or string sprite
// that is not there runs neither list.
class SetWordRecallCount : public SceneCondition {
public:
    explicit SetWordRecallCount(const XmlElement* element);

    ObjectRef sprite;
    ObjectRef string;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "add_number_sequence": the digits ending the names of the set's sprites
// make a question.
class AddNumberSequence : public Action {
public:
    explicit AddNumberSequence(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    SpriteSetRef spriteSet;
};

// "add_number_sequence_digit": the digit ending the sprite's name joins the
// entered answer.
class AddNumberSequenceDigit : public Action {
public:
    explicit AddNumberSequenceDigit(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
};

// "undo_number_sequence": the last entered digit goes.
class UndoNumberSequence : public Action {
public:
    explicit UndoNumberSequence(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "complete_number_sequence": records the entered answer; the true list when
// it is the expected one.
class CompleteNumberSequence : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

// "set_number_sequence": shows the expected answer, the question or the
// entered digits; the true list when something shows. A string sprite that
// is not there runs neither list.
class SetNumberSequence : public SceneCondition {
public:
    explicit SetNumberSequence(const XmlElement* element);

    ObjectRef string;
    bool correct;
    bool question;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "record_symbol_coding_answer": the digits of the correct symbol's and of
// the chosen symbol's names.
class RecordSymbolCodingAnswer : public Action {
public:
    explicit RecordSymbolCodingAnswer(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef correct;
    ObjectRef subject;
};

// "set_towers_of_london": selects the named set of problems.
class SetTowersOfLondon : public Action {
public:
    explicit SetTowersOfLondon(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
};

// "advance_towers_of_london": steps the selected set and has the board drawn
// again; the true list when it stepped.
class AdvanceTowersOfLondon : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

// "record_towers_answer": the current problem's solution digit and the digit
// of the sprite the subject chose.
class RecordTowersAnswer : public Action {
public:
    explicit RecordTowersAnswer(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef subject;
};

// "set_towers_of_london_string": shows the text keyed by the selected set's
// name, after the sprite's own text when "append" is set.
class SetTowersOfLondonString : public Action {
public:
    explicit SetTowersOfLondonString(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    bool append;
};

} // namespace actions

// Registers the cognitive test actions.
void registerCognitiveActions();

} // namespace kesto
