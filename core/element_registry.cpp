/*
 * Maps element names to handler functions and calls them for the loader. Accepting, beginning and
 * ending an element each look the name up again, so nothing is remembered here between the calls,
 * and an entry replaced in between takes effect at the next one. Parents are stored but not
 * searched.
 */
#include "core/element_registry.h"

#include "core/registration_manifest.h"
#include "core/xml_element.h"

#include <string_view>
#include <utility>

namespace kesto {

ElementRegistry::ElementRegistry(std::string kind, ElementRegistry* parent) : kind_(std::move(kind)), parent_(parent)
{
}

const RegistryEntry* ElementRegistry::find(const XmlElement* element) const
{
    auto found = entries_.find(std::string_view(element->name));
    return found == entries_.end() ? nullptr : &found->second;
}

bool ElementRegistry::accept(const XmlElement* element, SpriteContainer* document, bool* defer)
{
    const RegistryEntry* entry = find(element);
    // The predicate runs only when the name is known. On refusal the caller's defer flag is left
    // untouched, so it means something only after a true answer.
    if (!entry || (entry->accept && !entry->accept(element, document)))
        return false;
    if (defer)
        *defer = entry->defer;
    return true;
}

bool ElementRegistry::begin(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                            void** userData)
{
    const RegistryEntry* entry = find(element);
    // False covers two cases: no entry has the name, or the element has finished and needs no
    // further step.
    return entry && entry->create(element, document, loader, userData);
}

void ElementRegistry::end(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                          void* userData)
{
    const RegistryEntry* entry = find(element);
    if (entry && entry->end)
        entry->end(element, document, loader, userData);
}

int ElementRegistry::registerElement(const char* name, ElementRegistry& registry,
                                     ElementCreate create, ElementAccept accept,
                                     ElementEnd end, bool defer)
{
    // Registering a name again overwrites all four fields, and the count stays the same: a sixth
    // call that repeats one of five names answers 5.
    registry.entries_[name] = RegistryEntry{create, accept, end, defer};
    recordRegistration(registry.kind_, name);
    return static_cast<int>(registry.entries_.size());
}

int ElementRegistry::registerElement(const char* name, ElementRegistry& registry,
                                     ElementCreate create, ElementEnd end,
                                     bool defer)
{
    return registerElement(name, registry, create, nullptr, end, defer);
}

int ElementRegistry::registerElement(const char* name, ElementRegistry& registry,
                                     ElementCreate create, ElementEnd end)
{
    return registerElement(name, registry, create, nullptr, end, false);
}

} // namespace kesto
