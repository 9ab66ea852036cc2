#pragma once

#include "games/solve_item.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace solveItems {

// What "flag_set" and "flag_cleared" share: one target, the active profile's
// flag of the name "flag" expands to at each evaluation. An empty name is
// never set.
class FlagItem : public SolveItem {
public:
    bool evaluate(Layer* layer, int& total, int& solved) override;
    bool isLoading() override { return false; }

    NameExpression flag;

protected:
    FlagItem(const XmlElement* element, bool wantSet);

private:
    bool wantSet_;
};

// "flag_set": solved while the flag is set.
class FlagSet : public FlagItem {
public:
    explicit FlagSet(const XmlElement* element) : FlagItem(element, true) {}
};

// "flag_cleared": solved while the flag is not set.
class FlagCleared : public FlagItem {
public:
    explicit FlagCleared(const XmlElement* element) : FlagItem(element, false) {}
};

} // namespace solveItems
} // namespace kesto
