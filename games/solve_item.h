#pragma once

#include <vector>

namespace kesto {

class DocumentLoader;
class Layer;
class Sprite;
class SpriteContainer;
struct XmlElement;

// A puzzle element of a layer's solve sections: it counts its targets, says
// how many are in their solved condition and whether all are, and names the
// targets still unsolved. Kinds are created by keyword from the layer's
// document and owned by the solve state or block they were placed in.
class SolveItem {
public:
    using Creator = SolveItem* (*)(const XmlElement* element, Layer* layer);

    virtual ~SolveItem() = default;

    // Adds the targets it could resolve to `total` and the solved ones among
    // them to `solved`; true when all are solved. References resolve in the
    // context of the layer that owns the state.
    virtual bool evaluate(Layer* layer, int& total, int& solved) = 0;
    // Appends exactly the targets that evaluate counts as unsolved.
    virtual void collectUnsolved(Layer* layer, std::vector<Sprite*>& out);
    virtual bool isLoading() = 0;

    // The element handler every kind shares: the first call creates the item
    // of the element's keyword and places it in the solve state being read.
    static bool beginElement(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                             void** userData);
};

// Enters the kind under its keyword, and the keyword into the layer
// registry; answers the number of kinds registered so far.
int registerSolveItem(const char* keyword, SolveItem::Creator creator);

} // namespace kesto
