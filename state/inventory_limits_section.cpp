/*
 * Moves changed item limits between the saved profile and the item registry. read fills the map,
 * activate pushes it onto the items, and capture rebuilds it from them. write puts out the map as
 * it stands, so script changes reach the save just after a capture.
 */
#include "state/inventory_limits_section.h"

#include "core/number_parse.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "state/inventory_item.h"

namespace kesto::profileSections {

using resourceItems::InventoryItem;

void InventoryLimits::read(const XmlElement* element)
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        const char* name = child->findAttribute("name");
        if (!name)
            continue;
        const char* limit = child->findAttribute("limit");
        // A missing limit becomes 0, which means none may be held, not unlimited. For a repeated
        // name the last element wins.
        limits[decodeXmlEntities(name)] = limit ? parseUnsigned32(limit) : 0;
    }
}

void InventoryLimits::write(XmlWriter& writer)
{
    for (const auto& [name, limit] : limits) {
        writer.beginElement("item");
        writer.writeStringAttribute("name", name);
        writer.writeUIntAttribute("limit", limit);
        writer.endElement();
    }
}

void InventoryLimits::activate()
{
    InventoryItem::forEach([this](const std::string& name, std::uint32_t, std::uint32_t defaultLimit) {
        auto saved = limits.find(name);
        // Items without an entry are reset too, or the previous profile's limit would linger. The
        // lookup cannot fail, as the name comes from the registry being walked.
        InventoryItem::find(name)->limit = saved == limits.end() ? defaultLimit : saved->second;
    });
}

void InventoryLimits::capture()
{
    // Without clearing, an item back at its default would keep its old entry. With default 5, a
    // current limit of 8 is stored and 5 is not.
    limits.clear();
    InventoryItem::forEach([this](const std::string& name, std::uint32_t limit, std::uint32_t defaultLimit) {
        if (limit != defaultLimit)
            limits[name] = limit;
    });
}

void InventoryLimits::deactivate()
{
    capture();
}

} // namespace kesto::profileSections
