/*
 * Remembers which piece stands on which cell of each grid, keyed by the grid's "layer:sprite"
 * path. storeGrid copies the placements of a live control, read and write carry them through the
 * profile's XML, and restoreGrid puts the pieces back. Only names are held, never sprite pointers,
 * so a record does not depend on the sprites staying alive.
 */
#include "state/grid_control_section.h"

#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "screen_items/grid_control.h"

namespace kesto::profileSections {
namespace {

std::string objectPath(const std::string& layerName, const std::string& spriteName)
{
    return layerName + ":" + spriteName;
}

std::string gridKey(const SpriteContainer* layer, const Sprite* sprite)
{
    // A missing layer or sprite leaves its part empty but keeps the colon: sprite "board" without
    // a layer gives ":board".
    return objectPath(layer ? layer->name : std::string(), sprite ? sprite->name : std::string());
}

// A stored path without ":" names its layer and its sprite alike.
std::string readObjectPath(const XmlElement* element, const char* name)
{
    std::string text = decodeXmlEntities(element->findAttribute(name));
    // A stored "slot" becomes "slot:slot", while "table:slot" stays as it is.
    return text.find(':') == std::string::npos ? objectPath(text, text) : text;
}

} // namespace

void GridControl::read(const XmlElement* element)
{
    for (const XmlElement* grid = element->firstChild; grid; grid = grid->nextSibling) {
        std::vector<Placement> placements;
        for (const XmlElement* occupy = grid->firstChild; occupy; occupy = occupy->nextSibling)
            placements.push_back({readObjectPath(occupy, "space"), readObjectPath(occupy, "piece")});
        // The key is used as stored, without that widening, so it must be a full path to match
        // gridKey. A later element with the same key replaces the earlier one.
        grids[decodeXmlEntities(grid->findAttribute("sprite"))] = std::move(placements);
    }
}

void GridControl::write(XmlWriter& writer)
{
    for (const auto& [key, placements] : grids) {
        writer.beginElement("grid");
        writer.writeStringAttribute("sprite", key);
        for (const Placement& placement : placements) {
            writer.beginElement("occupy");
            writer.writeStringAttribute("space", placement.cell);
            writer.writeStringAttribute("piece", placement.piece);
            writer.endElement();
        }
        writer.endElement();
    }
}

bool GridControl::hasGrid(const screenItems::GridControl& grid) const
{
    return grids.count(gridKey(grid.layer, grid.sprite)) != 0;
}

void GridControl::storeGrid(const screenItems::GridControl& grid)
{
    std::string layerName = grid.layer ? grid.layer->name : std::string();
    // The lookup creates the entry, so a grid with no placed pieces is still recorded and hasGrid
    // is true for it.
    std::vector<Placement>& placements = grids[gridKey(grid.layer, grid.sprite)];
    placements.clear();
    for (const auto& cell : grid.cells)
        if (cell->piece && cell->sprite && cell->piece->sprite)
            placements.push_back(
                {objectPath(layerName, cell->sprite->name), objectPath(layerName, cell->piece->sprite->name)});
}

void GridControl::restoreGrid(screenItems::GridControl& grid, const SpriteContainer* layer,
                              const Sprite* sprite) const
{
    // The key comes from the layer and sprite passed in, not from the grid's own fields. A grid
    // without a record is left as it is.
    auto found = grids.find(gridKey(layer, sprite));
    if (found == grids.end())
        return;
    for (const Placement& placement : found->second)
        grid.placePieceByPath(placement.cell, placement.piece);
}

} // namespace kesto::profileSections
