#pragma once

#include "core/xml_element.h"
#include "games/solve_item.h"

#include <cstdint>
#include <string>
#include <utility>

namespace kesto::test {

// A solve item of `targets` targets of which `solved` are solved; the test
// changes them as it goes. From documents: "test_item" with "id", "targets"
// (1 when absent) and "solved" (0 when absent).
class TestSolveItem : public SolveItem {
public:
    explicit TestSolveItem(std::string itemId = "", int itemTargets = 1, int itemSolved = 0)
        : id(std::move(itemId)), targets(itemTargets), solved(itemSolved)
    {
    }

    bool evaluate(Layer*, int& total, int& solvedOut) override
    {
        ++evaluations;
        total += targets;
        solvedOut += solved;
        return solved >= targets;
    }
    bool isLoading() override { return false; }

    static void registerKind()
    {
        registerSolveItem("test_item", [](const XmlElement* element, Layer*) -> SolveItem* {
            const char* itemId = element->findAttribute("id");
            std::int32_t itemTargets = 1;
            std::int32_t itemSolved = 0;
            element->readInt("targets", itemTargets, 1);
            element->readInt("solved", itemSolved, 0);
            return new TestSolveItem(itemId ? itemId : "", itemTargets, itemSolved);
        });
    }

    std::string id;
    int targets;
    int solved;
    int evaluations = 0;
};

} // namespace kesto::test
