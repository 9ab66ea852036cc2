#pragma once

#include "core/shared_ptr.h"
#include "script/action.h"
#include "script/action_list.h"
#include "script/conditional_action.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kesto::test {

// An action that counts its runs and answers a fixed result.
class CountingAction : public Action {
public:
    CountingAction(int* runs, int result = kActionDone) : runs_(runs), result_(result) {}
    int run(Context*, void**) override
    {
        ++*runs_;
        return result_;
    }
    void cancel(Context*, void**) override {}

private:
    int* runs_;
    int result_;
};

inline SharedPtr<ActionList> countingList(int* runs, int result = kActionDone)
{
    return makeSingleActionList(new CountingAction(runs, result));
}

// An action scripted by the test: a function for run and one for cancel.
class FunctionAction : public Action {
public:
    using RunFunction = std::function<int(Context*, void**)>;
    using CancelFunction = std::function<void(Context*, void**)>;

    explicit FunctionAction(RunFunction run, CancelFunction cancel = {})
        : run_(std::move(run)), cancel_(std::move(cancel))
    {
    }
    int run(Context* context, void** state) override { return run_(context, state); }
    void cancel(Context* context, void** state) override
    {
        if (cancel_)
            cancel_(context, state);
    }

private:
    RunFunction run_;
    CancelFunction cancel_;
};

// Waits for `runs` further runs after the first, keeping a pooled record in
// its slot as real actions do; cancel gives the record back.
class WaitingAction : public Action {
public:
    explicit WaitingAction(int runs, int* cancels = nullptr) : runs_(runs), cancels_(cancels) {}
    int run(Context*, void** state) override;
    void cancel(Context*, void** state) override;

    // Records of all waiting actions not given back.
    static std::size_t recordsHeld();

private:
    int runs_;
    int* cancels_;
};

// Asks for a jump to the label.
class JumpAction : public Action {
public:
    explicit JumpAction(std::string label) : label_(std::move(label)) {}
    int run(Context*, void** state) override;
    void cancel(Context*, void**) override {}

private:
    std::string label_;
};

// Detaches at once and keeps running on its own for `runs` further runs,
// keeping a pooled record (counted by WaitingAction::recordsHeld).
class DetachingAction : public Action {
public:
    DetachingAction(int runs, int* steps, int* cancels) : runs_(runs), steps_(steps), cancels_(cancels) {}
    int run(Context*, void** state) override;
    void cancel(Context*, void** state) override;

private:
    int runs_;
    int* steps_;
    int* cancels_;
};

// Runs a list as a nested list of its own run.
class NestedListAction : public Action {
public:
    explicit NestedListAction(SharedPtr<ActionList> list) : list_(std::move(list)) {}
    void setList(SharedPtr<ActionList> list) { list_ = std::move(list); }
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;
    bool refersTo(Context* context, void** state, SpriteContainer* container) override;

private:
    SharedPtr<ActionList> list_;
};

// Builds a list of the actions, with labels and a limit set directly.
SharedPtr<ActionList> listOf(std::vector<Action*> actions, std::map<std::string, std::size_t> labels = {},
                             std::uint32_t limit = 0);

// Test actions under names, for lists read from documents:
//   <test_mark tag="t"/>      appends t, evaluated in the run's context (so
//                             "(layer):(sprite)" names the run's objects),
//                             to markLog()
//   <test_jump label="l"/>    jumps to the label
//   <test_wait runs="n"/>     a WaitingAction
//   <test_if holds="1">...    a conditional whose test is the flag
void registerTestActions();
std::vector<std::string>& markLog();
// Whether the log holds the mark `tag`.
bool wasMarked(const std::string& tag);
// The marks logged since the last call; the log is emptied.
std::vector<std::string> takeMarks();
// A list of the child elements written as text (registered names only),
// with the "start" and "end" labels.
SharedPtr<ActionList> listFromText(const std::string& children);
// A list of one <test_mark tag="..."/>.
SharedPtr<ActionList> markingList(const std::string& tag);

} // namespace kesto::test
