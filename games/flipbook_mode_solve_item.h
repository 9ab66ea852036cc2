#pragma once

#include "games/solve_item.h"
#include "scene/script/object_ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kesto {

class FlipbookPlayer;
struct XmlElement;

namespace solveItems {

// "flipbook_mode": solved while the flipbook plays in exactly the mode named,
// and, in mode "page", stands on the page of the name and the number given.
// A flipbook that does not resolve counts as nothing.
class FlipbookMode : public SolveItem {
public:
    FlipbookMode(const XmlElement* element, Layer* layer);

    bool evaluate(Layer* layer, int& total, int& solved) override;
    // The flipbook, while it is out of the mode or off the page.
    void collectUnsolved(Layer* layer, std::vector<Sprite*>& out) override;
    bool isLoading() override { return false; }

    ObjectRef flipbook;
    // A play mode bit; 0 for an empty or unknown name.
    std::uint32_t mode = 0;
    // Mode "page" only: the page name, expanded once when built, and the page
    // number (absent: any page).
    std::string pageName;
    std::optional<std::uint32_t> page;

private:
    // Reads the player's fields as they stand: asking the sprite for its
    // player would restart a moving mode, changing what is tested.
    bool isSolvedBy(const FlipbookPlayer& player) const;
};

} // namespace solveItems
} // namespace kesto
