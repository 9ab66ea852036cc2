/*
 * Keeps snapshots of sprites, found by layer name and then sprite name. store has the sprite fill
 * a fresh record and restore hands that record back to a sprite of the same name, while read and
 * write convert the records from and to XML. A record holds five separate maps, one for each kind
 * of value, and the element name tells which map a value belongs to.
 */
#include "state/sprite_state_section.h"

#include "core/float_convert.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"

#include <cstdint>
#include <cstring>

namespace kesto::profileSections {
namespace {

std::string decodedName(const XmlElement* element)
{
    return decodeXmlEntities(element->findAttribute("name"));
}

const char* valueText(const XmlElement* element)
{
    // A missing value is read as empty text, so the number parsers are not handed a null pointer.
    const char* text = element->findAttribute("value");
    return text ? text : "";
}

// One value of a sprite record, by the element's name; other names are
// skipped. A key met twice keeps its last value.
void readValue(const XmlElement* element, ::kesto::SpriteState& record)
{
    // Each kind has its own map, so a "bool" and a "float" with the same name do not overwrite
    // each other.
    std::string key = decodedName(element);
    if (std::strcmp(element->name, "bool") == 0)
        record.flagMap[key] = parseInt32(valueText(element)) != 0;
    else if (std::strcmp(element->name, "float") == 0)
        record.floatMap[key] = doubleToFloat(parseDouble(valueText(element)));
    else if (std::strcmp(element->name, "uint") == 0)
        // Signed values travel as their 32-bit pattern, so -1 comes back -1.
        record.intMap[key] = static_cast<int>(parseUnsigned32(valueText(element)));
    else if (std::strcmp(element->name, "string") == 0)
        record.textMap[key] = decodeXmlEntities(element->findAttribute("value"));
    else if (std::strcmp(element->name, "attribute") == 0)
        record.attributeMap[key] = doubleToFloat(parseDouble(valueText(element)));
}

// The element names here must match those readValue tests for, since a name it does not know is
// dropped on loading. The values are grouped by kind, which loses nothing because each one is
// found by its key.
void writeRecord(XmlWriter& writer, const ::kesto::SpriteState& record)
{
    for (const auto& [key, value] : record.flagMap) {
        writer.beginElement("bool");
        writer.writeStringAttribute("name", key);
        writer.writeCharAttribute("value", value ? '1' : '0');
        writer.endElement();
    }
    for (const auto& [key, value] : record.floatMap) {
        writer.beginElement("float");
        writer.writeStringAttribute("name", key);
        writer.writeFloatAttribute("value", value);
        writer.endElement();
    }
    for (const auto& [key, value] : record.intMap) {
        writer.beginElement("uint");
        writer.writeStringAttribute("name", key);
        // For example, -5 is written as 4294967291, and the opposite cast in readValue gives -5
        // again.
        writer.writeUIntAttribute("value", static_cast<std::uint32_t>(value));
        writer.endElement();
    }
    for (const auto& [key, value] : record.textMap) {
        writer.beginElement("string");
        writer.writeStringAttribute("name", key);
        writer.writeStringAttribute("value", value);
        writer.endElement();
    }
    for (const auto& [key, value] : record.attributeMap) {
        writer.beginElement("attribute");
        writer.writeStringAttribute("name", key);
        writer.writeFloatAttribute("value", value);
        writer.endElement();
    }
}

} // namespace

void SpriteState::read(const XmlElement* element)
{
    // A layer or sprite named twice at one level: the later element wins.
    for (const XmlElement* layer = element->firstChild; layer; layer = layer->nextSibling) {
        Records& records = layers[decodedName(layer)];
        records.clear();
        for (const XmlElement* sprite = layer->firstChild; sprite; sprite = sprite->nextSibling) {
            // A new record for each element keeps repeated sprites from merging: if the first
            // holds only flag "a" and the second only float "b", the result holds just "b". The
            // global qualifier is needed because the plain name means the section class here.
            auto record = std::make_unique<::kesto::SpriteState>();
            for (const XmlElement* value = sprite->firstChild; value; value = value->nextSibling)
                readValue(value, *record);
            records[decodedName(sprite)] = std::move(record);
        }
    }
}

void SpriteState::write(XmlWriter& writer)
{
    for (const auto& [layerName, records] : layers) {
        writer.beginElement("layer");
        writer.writeStringAttribute("name", layerName);
        for (const auto& [spriteName, record] : records) {
            writer.beginElement("sprite");
            writer.writeStringAttribute("name", spriteName);
            // The pointer can be followed because read and store both fill the slot they create.
            writeRecord(writer, *record);
            writer.endElement();
        }
        writer.endElement();
    }
}

void SpriteState::store(const SpriteContainer* container, const Sprite* sprite)
{
    if (!container || !sprite)
        return;
    std::unique_ptr<::kesto::SpriteState>& record = layers[container->name][sprite->name];
    // Replacing the record, rather than reusing it, keeps values from an earlier store from
    // lingering when the sprite does not save them this time.
    record = std::make_unique<::kesto::SpriteState>();
    sprite->saveState(*record);
}

void SpriteState::restore(const SpriteContainer* container, Sprite* sprite) const
{
    if (!container || !sprite)
        return;
    // Uses find instead of the subscript, which would add empty entries and is not allowed on a
    // const map.
    auto layer = layers.find(container->name);
    if (layer == layers.end())
        return;
    auto record = layer->second.find(sprite->name);
    if (record != layer->second.end())
        sprite->restoreState(*record->second);
}

} // namespace kesto::profileSections
