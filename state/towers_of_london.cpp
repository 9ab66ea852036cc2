/*
 * Loads named sets of problems from resource elements and steps through the selected one. Loading
 * appends each set to a list that owns it; select points currentTowersOfLondon at one of them and
 * puts it on its first problem, and advance moves it from there. The position and the started flag
 * belong to the set, so they outlast a switch to another set.
 */
#include "state/towers_of_london.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/number_parse.h"
#include "core/xml_element.h"

namespace kesto {

// Points into towersOfLondonSets and owns nothing. The sets are held by unique_ptr, so their
// addresses stay the same when the list grows.
resourceItems::TowersOfLondon* currentTowersOfLondon = nullptr;

std::vector<std::unique_ptr<resourceItems::TowersOfLondon>>& towersOfLondonSets()
{
    static std::vector<std::unique_ptr<resourceItems::TowersOfLondon>> sets;
    return sets;
}

namespace resourceItems {

TowersOfLondon* TowersOfLondon::find(const std::string& setName)
{
    for (const auto& set : towersOfLondonSets())
        if (set->name == setName)
            return set.get();
    return nullptr;
}

void TowersOfLondon::select(const std::string& setName)
{
    // Assigned even when nothing is found, so an unknown name drops the earlier selection.
    currentTowersOfLondon = find(setName);
    if (currentTowersOfLondon)
        currentTowersOfLondon->current = 0;
}

bool TowersOfLondon::advance()
{
    if (!started) {
        started = true;
        return true;
    }
    // With 3 problems, index 1 moves to 2, and index 2 stays because 2 + 1 reaches the size.
    // Adding to the index also works for an empty set, where size minus 1 would wrap.
    if (current + 1 >= problems.size())
        return false;
    ++current;
    return true;
}

const TowersProblem* TowersOfLondon::currentProblem() const
{
    return current < problems.size() ? &problems[current] : nullptr;
}

} // namespace resourceItems

namespace {

using resourceItems::TowersBall;
using resourceItems::TowersOfLondon;
using resourceItems::TowersProblem;

// "column_slot", or the column alone with slot 0.
void readPlace(const XmlElement* element, const char* name, std::uint32_t& column, std::uint32_t& slot)
{
    std::string text = element->readText(name);
    std::size_t bar = text.find('_');
    // "2_1" gives column 2 and slot 1. In "2" no bar is found, so the substring is the whole text
    // and the slot is 0.
    column = parseUnsigned32(text.substr(0, bar).c_str());
    slot = bar == std::string::npos ? 0 : parseUnsigned32(text.c_str() + bar + 1);
}

TowersProblem readProblem(const XmlElement* element)
{
    TowersProblem problem;
    problem.id = element->readText("id");
    problem.solution = element->readText("solution");
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        // The colour is the key, so a second child of the same colour overwrites the places read
        // from the first.
        TowersBall& ball = problem.balls[child->readText("color")];
        readPlace(child, "start", ball.startColumn, ball.startSlot);
        readPlace(child, "end", ball.endColumn, ball.endSlot);
    }
    return problem;
}

// The set stays in the slot, so a second call builds nothing twice.
bool beginTowersOfLondon(const XmlElement* element, SpriteContainer*, DocumentLoader*, void** userData)
{
    if (*userData)
        return false;
    auto set = std::make_unique<TowersOfLondon>();
    set->name = element->readText("name");
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        set->problems.push_back(readProblem(child));
    *userData = set.get();
    towersOfLondonSets().push_back(std::move(set));
    return false;
}

} // namespace

void registerTowersOfLondonItem()
{
    ElementRegistry::registerElement("towers_of_london", resourceItemRegistry(), beginTowersOfLondon, nullptr,
                                     false);
}

} // namespace kesto
