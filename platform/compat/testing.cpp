/*
 * Keeps the process-wide state through which tests steer the compat layer: options, fault plans, a
 * present callback, scripted message box answers and records. Each piece is a static local behind
 * a function that returns a reference, so it is built on first use and changed in place. It
 * outlives a single test: a plan or answer not used up still applies to later calls.
 */
#include "platform/compat/testing.h"

#include <array>
#include <deque>
#include <utility>

namespace compat {
namespace {

struct FaultPlan {
    int after = 0;
    int count = 0;
};

std::array<FaultPlan, static_cast<std::size_t>(Fault::Count)>& faultPlans()
{
    static std::array<FaultPlan, static_cast<std::size_t>(Fault::Count)> plans{};
    return plans;
}

std::function<void(int)>& presentCallback()
{
    static std::function<void(int)> callback;
    return callback;
}

std::deque<int>& scriptedAnswers()
{
    static std::deque<int> answers;
    return answers;
}

} // namespace

void onPresent(std::function<void(int frame)> callback)
{
    presentCallback() = std::move(callback);
}

void notifyPresented(int frame)
{
    if (presentCallback())
        presentCallback()(frame);
}

Options& options()
{
    static Options current;
    return current;
}

namespace {

// Whether a comma-separated list holds the name.
bool listed(std::string_view list, std::string_view name)
{
    // Entries are compared whole, so "9ex" does not also match "9". Without a comma, substr takes
    // the rest and the emptied list ends the loop.
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        if (list.substr(0, comma) == name)
            return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

} // namespace

void selectDirect3DLibraries(std::string_view list)
{
    Options& o = options();
    o.direct3d9Ex = listed(list, "9ex");
    o.direct3d9 = listed(list, "9");
    o.direct3d8 = listed(list, "8");
    o.direct3d10 = listed(list, "10");
}

void failNext(Fault fault, int count, int after)
{
    // Replaces what was left of an earlier plan for this fault; the two do not add up.
    faultPlans()[static_cast<std::size_t>(fault)] = {after, count};
}

bool shouldFail(Fault fault)
{
    FaultPlan& plan = faultPlans()[static_cast<std::size_t>(fault)];
    if (plan.count == 0)
        return false;
    // With count 2 and after 1, the first call passes, the next two fail and the fourth passes.
    if (plan.after > 0) {
        --plan.after;
        return false;
    }
    // A negative count is never lowered, so it keeps failing.
    if (plan.count > 0)
        --plan.count;
    return true;
}

std::vector<MessageBoxRecord>& messageBoxes()
{
    static std::vector<MessageBoxRecord> records;
    return records;
}

void scriptMessageBoxAnswer(int answer)
{
    scriptedAnswers().push_back(answer);
}

int nextMessageBoxAnswer(UINT type)
{
    auto& answers = scriptedAnswers();
    if (answers.empty())
        return (type & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string>& shellOpens()
{
    static std::vector<std::string> targets;
    return targets;
}

} // namespace compat
