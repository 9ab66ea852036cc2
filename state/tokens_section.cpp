/*
 * Keeps token totals by type beside one spent counter, plus a marked copy of both to return to.
 * Available tokens and gains are worked out from these counts on request and are not stored. The
 * methods that add, remove, spend, mark or reset finish their change and then fire the update
 * event, so its handlers see the new counts; read fills the section without firing it.
 */
#include "state/tokens_section.h"

#include "core/event.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"

#include <algorithm>

namespace kesto::profileSections {
namespace {

void fireTokensUpdated()
{
    fireEvent<EventUpdateTokensArgListType>();
}

std::uint32_t tokenAttribute(const XmlElement* element, const char* name)
{
    const char* text = element->findAttribute(name);
    return text ? parseUnsigned32(text) : 0;
}

std::uint32_t subtractToZero(std::uint32_t from, std::uint32_t amount)
{
    return from > amount ? from - amount : 0;
}

} // namespace

void Tokens::read(const XmlElement* element)
{
    spent = tokenAttribute(element, "spent");
    markSpent = tokenAttribute(element, "mark_spent");
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        const char* name = child->findAttribute("name");
        TokenCount& count = types[name ? decodeXmlEntities(name) : std::string()];
        // The larger of the two attributes wins, so a total of 5 with an amount of 8 loads as 8;
        // write then saves that as "total" alone.
        count.total = std::max(tokenAttribute(child, "total"), tokenAttribute(child, "amount"));
        count.marked = tokenAttribute(child, "marked");
    }
}

void Tokens::write(XmlWriter& writer)
{
    writer.writeUIntAttribute("spent", spent);
    writer.writeUIntAttribute("mark_spent", markSpent);
    for (const auto& [name, count] : types) {
        writer.beginElement("type");
        writer.writeStringAttribute("name", name);
        writer.writeUIntAttribute("total", count.total);
        writer.writeUIntAttribute("marked", count.marked);
        writer.endElement();
    }
}

std::uint32_t Tokens::sumTotals() const
{
    std::uint32_t sum = 0;
    for (const auto& entry : types)
        sum += entry.second.total;
    return sum;
}

std::uint32_t Tokens::sumMarked() const
{
    std::uint32_t sum = 0;
    for (const auto& entry : types)
        sum += entry.second.marked;
    return sum;
}

std::uint32_t Tokens::available() const
{
    return subtractToZero(sumTotals(), spent);
}

std::uint32_t Tokens::gainedSinceMark() const
{
    // The sums are compared, not the single types, so a loss in one type offsets a gain in
    // another: 5 more of one and 3 fewer of another count as 2 gained.
    return subtractToZero(sumTotals(), sumMarked());
}

void Tokens::add(std::uint32_t amount, const std::string& type)
{
    countOf(type).total += amount;
    fireTokensUpdated();
}

void Tokens::remove(std::uint32_t amount, const std::string& type)
{
    TokenCount& count = countOf(type);
    count.total = subtractToZero(count.total, amount);
    fireTokensUpdated();
}

void Tokens::spend(std::uint32_t amount)
{
    spent += amount;
    fireTokensUpdated();
}

void Tokens::mark()
{
    // A type first added after this has a marked count of 0, so its tokens all count as gained and
    // a reset takes them all away.
    for (auto& entry : types)
        entry.second.marked = entry.second.total;
    markSpent = spent;
    fireTokensUpdated();
}

void Tokens::resetToMark(bool oneType, const std::string& type)
{
    if (oneType) {
        TokenCount& count = countOf(type);
        count.total = count.marked;
    } else {
        for (auto& entry : types)
            entry.second.total = entry.second.marked;
    }
    // The spent counter covers all types together, so it goes back whole even when a single type
    // was reset.
    spent = markSpent;
    fireTokensUpdated();
}

TokenCount& Tokens::countOf(const std::string& type)
{
    // References into a std::map stay valid while other types are added, so callers may hold the
    // returned count across further lookups.
    return types[type];
}

} // namespace kesto::profileSections
