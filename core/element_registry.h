#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kesto {

class DocumentLoader;
class SpriteContainer;
struct XmlElement;

// The handler functions of one element kind. `create` begins the element and
// answers true while it is still busy: the loader keeps it open and calls it
// again on later steps until it answers false. `userData` is a word the
// loader keeps for the element, null at the first call.
using ElementCreate = bool (*)(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                               void** userData);
using ElementAccept = bool (*)(const XmlElement* element, SpriteContainer* document);
using ElementEnd = void (*)(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                            void* userData);

struct RegistryEntry {
    ElementCreate create = nullptr;
    // Null accepts every element of the name.
    ElementAccept accept = nullptr;
    // Called only when the document is unloaded while the element is open;
    // null when there is nothing to do.
    ElementEnd end = nullptr;
    // A deferred element begins only once every open element of its level has
    // finished, and the walk of its level waits while it is busy.
    bool defer = false;
};

// Element types of one family of documents, found by name. The document
// loader offers an element to the registry of the document's kind and then
// to its parents, and the first that accepts it begins it.
class ElementRegistry {
public:
    // `kind` names the family in the registration manifest.
    ElementRegistry(std::string kind, ElementRegistry* parent);
    virtual ~ElementRegistry() = default;

    ElementRegistry(const ElementRegistry&) = delete;
    ElementRegistry& operator=(const ElementRegistry&) = delete;

    // True when this registry (its parents are not asked) has an entry for
    // the element's name whose predicate agrees; writes the entry's defer flag.
    virtual bool accept(const XmlElement* element, SpriteContainer* document, bool* defer);
    virtual bool begin(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);
    virtual void end(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                     void* userData);

    // Each inserts or replaces the entry of the name and answers the number
    // of entries afterwards. Layer contents carry a predicate; base resources
    // and game-data sections do not; character properties are never deferred.
    static int registerElement(const char* name, ElementRegistry& registry, ElementCreate create,
                               ElementAccept accept, ElementEnd end, bool defer);
    static int registerElement(const char* name, ElementRegistry& registry, ElementCreate create,
                               ElementEnd end, bool defer);
    static int registerElement(const char* name, ElementRegistry& registry, ElementCreate create,
                               ElementEnd end);

    // Whether this registry (its parents are not asked) has an entry of the
    // name, whatever the entry's predicate would say of an element; the data
    // tool checks documents with it.
    bool hasEntry(std::string_view name) const { return entries_.find(name) != entries_.end(); }

    ElementRegistry* parent() const { return parent_; }
    const std::string& kind() const { return kind_; }
    std::size_t size() const { return entries_.size(); }

private:
    const RegistryEntry* find(const XmlElement* element) const;

    std::string kind_;
    ElementRegistry* parent_;
    std::map<std::string, RegistryEntry, std::less<>> entries_;
};

} // namespace kesto
