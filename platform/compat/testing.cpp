#include "platform/compat/testing.h"

#include <array>
#include <deque>

namespace compat {
namespace {

std::array<int, static_cast<std::size_t>(Fault::Count)>& faultCounts()
{
    static std::array<int, static_cast<std::size_t>(Fault::Count)> counts{};
    return counts;
}

std::deque<int>& scriptedAnswers()
{
    static std::deque<int> answers;
    return answers;
}

} // namespace

Options& options()
{
    static Options current;
    return current;
}

void failNext(Fault fault, int count)
{
    faultCounts()[static_cast<std::size_t>(fault)] = count;
}

bool shouldFail(Fault fault)
{
    int& count = faultCounts()[static_cast<std::size_t>(fault)];
    if (count == 0)
        return false;
    if (count > 0)
        --count;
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
