#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace resourceItems {

// Where a ball of one colour stands at the start of a problem and where it
// must stand at its end: a column and a slot in it.
struct TowersBall {
    std::uint32_t startColumn = 0;
    std::uint32_t startSlot = 0;
    std::uint32_t endColumn = 0;
    std::uint32_t endSlot = 0;
};

struct TowersProblem {
    std::string id;
    std::string solution;
    // By colour name.
    std::map<std::string, TowersBall> balls;
};

// A named set of Tower of London problems, read from a "towers_of_london"
// resource item, with the problem being shown.
class TowersOfLondon {
public:
    // The first loaded set of exactly that name; null when none has it.
    static TowersOfLondon* find(const std::string& setName);
    // Makes the named set current, at its first problem; no set is current
    // when none has the name. The started flag stays as it was.
    static void select(const std::string& setName);
    // The first advance after loading only starts the set and stays on its
    // problem; later ones move to the next problem, false on the last one
    // (and on a set without problems), which stays.
    bool advance();
    // The problem being shown; null before the set is selected or when it
    // has no problems.
    const TowersProblem* currentProblem() const;

    std::string name;
    std::vector<TowersProblem> problems;
    // The index of the current problem; none until the set is selected.
    std::size_t current = kNoProblem;
    bool started = false;

    static constexpr std::size_t kNoProblem = static_cast<std::size_t>(-1);
};

} // namespace resourceItems

// Every loaded set, in load order; they live until exit.
std::vector<std::unique_ptr<resourceItems::TowersOfLondon>>& towersOfLondonSets();
// The set selected last; null when none is.
extern resourceItems::TowersOfLondon* currentTowersOfLondon;

// The resource item "towers_of_london".
void registerTowersOfLondonItem();

} // namespace kesto
