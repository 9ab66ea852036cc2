/*
 * Keeps the named charge counters of a profile, limits them and converts them to and from XML. The
 * operations reach their counter through countOf, change it and then fire the update event, so a
 * listener already sees the new count. A new type has a maximum of 0, so setMaximum has to come
 * before add for charges to be held.
 */
#include "state/charges_section.h"

#include "core/event.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"

namespace kesto::profileSections {
namespace {

void fireChargesUpdated()
{
    fireEvent<EventUpdateChargesArgListType>();
}

std::uint32_t chargeAttribute(const XmlElement* element, const char* name)
{
    const char* text = element->findAttribute(name);
    return text ? parseUnsigned32(text) : 0;
}

} // namespace

void Charges::read(const XmlElement* element)
{
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        const char* name = child->findAttribute("name");
        // A later child of the same name replaces the earlier counts; a child without a name is
        // kept under the empty one.
        types[name ? decodeXmlEntities(name) : std::string()] =
            ChargeCount{chargeAttribute(child, "current"), chargeAttribute(child, "maximum")};
    }
}

void Charges::write(XmlWriter& writer)
{
    for (const auto& [name, count] : types) {
        writer.beginElement("type");
        writer.writeStringAttribute("name", name);
        writer.writeUIntAttribute("current", count.current);
        writer.writeUIntAttribute("maximum", count.maximum);
        writer.endElement();
    }
}

// The sum is taken in 64 bits: a wrapped one would slip under the maximum
// and lose the charges held.
bool Charges::add(std::uint32_t amount, const std::string& type)
{
    ChargeCount& count = countOf(type);
    std::uint64_t sum = static_cast<std::uint64_t>(count.current) + amount;
    bool fits = sum < count.maximum;
    // With 8 held and a maximum of 10, adding 5 gives 13, which is stored as 10.
    count.current = fits ? static_cast<std::uint32_t>(sum) : count.maximum;
    fireChargesUpdated();
    return fits;
}

bool Charges::use(std::uint32_t amount, const std::string& type)
{
    ChargeCount& count = countOf(type);
    // Checked before subtracting, as the unsigned count would wrap around below 0.
    bool enough = count.current >= amount;
    if (enough)
        count.current -= amount;
    fireChargesUpdated();
    return enough;
}

bool Charges::setMaximum(std::uint32_t maximum, const std::string& type)
{
    ChargeCount& count = countOf(type);
    // Compared with the old count, before it is lowered: a maximum of 6 for 10 held stores 6 and
    // gives false.
    bool holdsAll = maximum >= count.current;
    count.maximum = maximum;
    if (!holdsAll)
        count.current = maximum;
    fireChargesUpdated();
    return holdsAll;
}

bool Charges::clear(const std::string& type)
{
    countOf(type).current = 0;
    fireChargesUpdated();
    return true;
}

void Charges::clearAll()
{
    for (auto& entry : types)
        entry.second.current = 0;
    // One event covers all the types, after the last one is cleared.
    fireChargesUpdated();
}

ChargeCount& Charges::countOf(const std::string& type)
{
    // The reference stays valid when other types are added, as map insertions do not move entries.
    return types[type];
}

} // namespace kesto::profileSections
