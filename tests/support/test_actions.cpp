/*
 * Provides actions with predictable results and the means to observe them, through a shared mark
 * log, counters owned by the test and the number of pooled records still taken. Actions can be put
 * in a list directly or registered by name and built from XML text. The waiting and detaching
 * actions keep their progress in the state slot: null means a first run, and a record means a run
 * under way.
 */
#include "tests/support/test_actions.h"

#include "core/xml_element.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "script/jump_label.h"
#include "script/name_expression.h"
#include "script/record_pool.h"
#include "tests/support/xml_documents.h"

#include <algorithm>
#include <cstdint>

namespace kesto::test {
namespace {

// Progress of one waiting or detaching run; the action itself holds only the starting count.
struct WaitRecord {
    int runsLeft = 0;
};

// Both kinds of action share this pool, so a single count reveals a record that either has failed
// to give back.
RecordPool<WaitRecord>& waitPool()
{
    static RecordPool<WaitRecord> pool;
    return pool;
}

const char* attributeOr(const XmlElement* element, const char* name, const char* fallback)
{
    const char* value = element->findAttribute(name);
    return value ? value : fallback;
}

class MarkAction : public Action {
public:
    explicit MarkAction(std::string tag) : tag_(std::move(tag)) {}
    int run(Context* context, void**) override
    {
        markLog().push_back(tag_.evaluate(*context));
        return kActionDone;
    }
    void cancel(Context*, void**) override {}

private:
    NameExpression tag_;
};

class FlagCondition : public ConditionalAction {
public:
    explicit FlagCondition(const XmlElement* element) : ConditionalAction(element)
    {
        std::int32_t holds = 0;
        element->readInt("holds", holds, 0);
        // Any non-zero number counts as true.
        holds_ = holds != 0;
    }

protected:
    bool test(Context*) override { return holds_; }

private:
    bool holds_ = false;
};

} // namespace

// With runs_ at 2, the first call stores 2 and suspends, the second leaves 1 and suspends, and the
// third reaches 0 and finishes. With 0, the first call takes a record, gives it back and finishes.
int WaitingAction::run(Context*, void** state)
{
    auto* record = static_cast<WaitRecord*>(*state);
    if (record)
        --record->runsLeft;
    else
        *state = record = waitPool().take(WaitRecord{runs_});
    if (record->runsLeft > 0)
        return kActionSuspend;
    // The slot is cleared along with the record, so running the action again starts a new count
    // instead of touching a record already returned.
    waitPool().give(record);
    *state = nullptr;
    return kActionDone;
}

void WaitingAction::cancel(Context*, void** state)
{
    // The counter is optional here; actions built from text have none.
    if (cancels_)
        ++*cancels_;
    waitPool().give(static_cast<WaitRecord*>(*state));
    *state = nullptr;
}

std::size_t WaitingAction::recordsHeld()
{
    return waitPool().takenCount();
}

int JumpAction::run(Context*, void** state)
{
    // The label travels through the state slot, so it is set before the jump result is returned.
    setJumpLabel(state, label_);
    return kActionJump;
}

// The detaching call itself is not counted as a step. With runs_ at 2, it is followed by a call
// that suspends and one that finishes, leaving the step counter 2 higher. A count of 0 still gives
// one step after detaching.
int DetachingAction::run(Context*, void** state)
{
    auto* record = static_cast<WaitRecord*>(*state);
    if (!record) {
        *state = waitPool().take(WaitRecord{runs_});
        return kActionDetach;
    }
    ++*steps_;
    if (--record->runsLeft > 0)
        return kActionSuspend;
    waitPool().give(record);
    *state = nullptr;
    return kActionDone;
}

void DetachingAction::cancel(Context*, void** state)
{
    ++*cancels_;
    waitPool().give(static_cast<WaitRecord*>(*state));
    *state = nullptr;
}

int NestedListAction::run(Context* context, void** state)
{
    // A filled slot means the nested run is under way and is resumed; otherwise the list starts
    // from its beginning.
    if (*state)
        return resumeNestedActionList(state);
    return runNestedActionList(list_, context, state);
}

void NestedListAction::cancel(Context*, void** state)
{
    // An empty slot means there is no nested run to cancel.
    if (*state)
        cancelNestedActionList(state);
}

bool NestedListAction::refersTo(Context*, void** state, SpriteContainer* container)
{
    return nestedRefersTo(state, container);
}

SharedPtr<ActionList> listOf(std::vector<Action*> actions, std::map<std::string, std::size_t> labels,
                             std::uint32_t limit)
{
    // The first action creates the list and the rest are appended, so at least one action is
    // required. A given label replaces an existing one of the same name.
    SharedPtr<ActionList> list = makeSingleActionList(actions.front());
    list->actions.insert(list->actions.end(), actions.begin() + 1, actions.end());
    for (auto& [name, position] : labels)
        list->labels[name] = position;
    list->limit = limit;
    return list;
}

// Call this before building lists from text that uses these names. Absent tags and labels become
// empty text.
void registerTestActions()
{
    registerAction("test_mark", [](const XmlElement* element) -> Action* {
        return new MarkAction(attributeOr(element, "tag", ""));
    });
    registerAction("test_jump", [](const XmlElement* element) -> Action* {
        return new JumpAction(attributeOr(element, "label", ""));
    });
    registerAction("test_wait", [](const XmlElement* element) -> Action* {
        std::int32_t runs = 0;
        element->readInt("runs", runs, 0);
        return new WaitingAction(runs);
    });
    registerAction("test_if", [](const XmlElement* element) -> Action* { return new FlagCondition(element); });
}

std::vector<std::string>& markLog()
{
    static std::vector<std::string> log;
    return log;
}

bool wasMarked(const std::string& tag)
{
    const std::vector<std::string>& log = markLog();
    return std::find(log.begin(), log.end(), tag) != log.end();
}

std::vector<std::string> takeMarks()
{
    std::vector<std::string> marks;
    // Swapping with an empty vector hands over the marks and empties the log in one go.
    marks.swap(markLog());
    return marks;
}

SharedPtr<ActionList> listFromText(const std::string& children)
{
    // The parsed document lasts only until this function returns, so the list is built while it
    // still exists.
    ParsedDocument document("<list>" + children + "</list>");
    return makeActionList(document.get(), true);
}

SharedPtr<ActionList> markingList(const std::string& tag)
{
    // The tag is inserted as it stands, so it must be valid inside a double-quoted XML attribute.
    return listFromText("<test_mark tag=\"" + tag + "\"/>");
}

} // namespace kesto::test
