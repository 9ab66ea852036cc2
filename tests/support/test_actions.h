#pragma once

#include "core/shared_ptr.h"
#include "script/action.h"
#include "script/action_list.h"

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

} // namespace kesto::test
