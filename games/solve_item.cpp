/*
 * Keeps the creators of solve items by keyword and turns elements of a layer's document into
 * items. A keyword must be registered before beginElement can find it; beginElement then creates
 * the item, hands it to the state being read and keeps it in userData for later calls.
 */
#include "games/solve_item.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "games/solve_state.h"
#include "scene/containers/layer.h"

#include <map>
#include <string>

namespace kesto {
namespace {

std::map<std::string, SolveItem::Creator, std::less<>>& solveItemKinds()
{
    // Built on first use, so registering works even during static initialisation.
    static std::map<std::string, SolveItem::Creator, std::less<>> kinds;
    return kinds;
}

} // namespace

// Serves kinds that have no targets to name, such as the side match puzzle.
void SolveItem::collectUnsolved(Layer*, std::vector<Sprite*>&) {}

bool SolveItem::beginElement(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    if (!*userData) {
        auto* layer = dynamic_cast<Layer*>(document);
        auto kind = solveItemKinds().find(std::string_view(element->name));
        if (!layer || kind == solveItemKinds().end())
            return false;
        SolveItem* item = kind->second(element, layer);
        if (!item)
            return false;
        // An item outside every solve section has no state to count in.
        if (!SolveState::addSolveItem(layer, item)) {
            // Ownership passes only when a state takes the item, so until then it must be deleted
            // here.
            delete item;
            return false;
        }
        *userData = item;
    }
    return static_cast<SolveItem*>(*userData)->isLoading();
}

int registerSolveItem(const char* keyword, SolveItem::Creator creator)
{
    // A repeated keyword replaces its creator and leaves the count unchanged.
    solveItemKinds()[keyword] = creator;
    ElementRegistry::registerElement(keyword, layerElementRegistry(), SolveItem::beginElement, nullptr, nullptr,
                                     false);
    return static_cast<int>(solveItemKinds().size());
}

} // namespace kesto
