// The grid control's placement in the profile, and the conditions on a grid:
// grids built directly on a layer, as the grid element builds them.

#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "screen_items/grid_control.h"
#include "state/grid_control_section.h"
#include "tests/state/state_action_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto {
namespace {

using screenItems::GridControl;

// Builds a board of three by three cells and two loose pieces straight on the room's layer, then
// tests it in two ways. For the profile, pieces are placed, stored under the grid's path, moved
// and restored, with the placement read back as short text. For the conditions, one piece stands
// in a corner while blocks and a rule are added step by step, so each answer depends on what was
// set before it.
class GridStateTest : public test::StateActionScene {
protected:
    GridStateTest()
    {
        grid = new GridControl(addSprite(room, "grid"), room);
        grid->rows = 3;
        grid->columns = 3;
        // Cells are appended row by row, which the index in cell() relies on.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                auto cell = std::make_unique<GridControl::Cell>();
                cell->sprite = addSprite(room, "cell" + std::to_string(row) + std::to_string(column));
                cell->row = row;
                cell->column = column;
                grid->cells.push_back(std::move(cell));
            }
        }
        // The order of the pieces fixes the order in placement(): the peg comes first, then the
        // stone. Neither has a cell yet.
        for (const char* name : {"peg", "stone"}) {
            auto piece = std::make_unique<GridControl::Piece>();
            piece->sprite = addSprite(room, name);
            grid->pieces.push_back(std::move(piece));
        }
    }

    static profileSections::GridControl& saved() { return *activeSection<profileSections::GridControl>(); }
    GridControl::Cell& cell(int row, int column) const
    {
        // With three cells to a row, row 2 and column 1 give index 7.
        return *grid->cells[static_cast<std::size_t>(row * 3 + column)];
    }
    // The cell each piece stands on, as "row column", "-" for none.
    std::string placement() const
    {
        std::string text;
        for (const auto& piece : grid->pieces)
            text += piece->cell ? std::to_string(piece->cell->row) + std::to_string(piece->cell->column) + " " : "- ";
        return text;
    }
    std::string written() const
    {
        XmlWriter writer;
        writer.beginElement("section");
        saved().write(writer);
        writer.endElement();
        const OutputBuffer& buffer = writer.buffer();
        // Reads the first block of the output alone, so the text has to fit into it.
        return std::string(reinterpret_cast<const char*>(buffer.block(0)), buffer.blockBytes(0));
    }

    GridControl* grid = nullptr;
};

TEST_F(GridStateTest, PlacementsAreStoredReplacedAndRestored)
{
    grid->restoreFromProfile();
    EXPECT_EQ(placement(), "- - ") << "an absent key changes nothing";
    grid->placePiece(cell(0, 1).sprite, room->findSprite("peg"));
    grid->placePiece(cell(2, 2).sprite, room->findSprite("stone"));
    saved().storeGrid(*grid);
    // Grid, cells and pieces are all stored as paths of layer and sprite name, and the grid's own
    // path is the key that a restore looks up.
    EXPECT_EQ(written(), "<section>\n\t<grid sprite=\"room:grid\">\n"
                         "\t\t<occupy space=\"room:cell01\" piece=\"room:peg\"/>\n"
                         "\t\t<occupy space=\"room:cell22\" piece=\"room:stone\"/>\n\t</grid>\n</section>\n");

    grid->placePiece(cell(1, 0).sprite, room->findSprite("peg"));
    EXPECT_EQ(placement(), "10 22 ");
    saved().storeGrid(*grid);
    EXPECT_EQ(written(), "<section>\n\t<grid sprite=\"room:grid\">\n"
                         "\t\t<occupy space=\"room:cell10\" piece=\"room:peg\"/>\n"
                         "\t\t<occupy space=\"room:cell22\" piece=\"room:stone\"/>\n\t</grid>\n</section>\n")
        << "storing again replaces the placements";

    // This move is not stored, so the restore takes the stone from 00 back to 22.
    grid->placePiece(cell(0, 0).sprite, room->findSprite("stone"));
    grid->restoreFromProfile();
    EXPECT_EQ(placement(), "10 22 ");

    // The peg's cell has a full path, the stone's lacks the layer part. The last element has
    // another name and still counts as a grid, which makes two entries.
    test::ParsedDocument element("<section><grid sprite=\"room:grid\">"
                                 "<occupy space=\"room:cell11\" piece=\"room:peg\"/>"
                                 "<occupy space=\"cell00\" piece=\"room:stone\"/></grid>"
                                 "<other sprite=\"x\"/></section>");
    saved().grids.clear();
    saved().read(element.get());
    // The lines below index into the entry, so the test stops here when the size is wrong.
    ASSERT_EQ(saved().grids.size(), 2u);
    EXPECT_EQ(saved().grids.at("room:grid")[1].cell, "cell00:cell00") << "a path without \":\" names both parts";
    // The stone stood on 22 until now. It ends without a cell, so a restore takes pieces off the
    // board even when it cannot place them again.
    grid->restoreFromProfile();
    EXPECT_EQ(placement(), "11 - ") << "a path that finds nothing places nothing";
}

TEST_F(GridStateTest, ConditionsCountPiecesAndTestMoves)
{
    Context in{room};
    // Without an amount an empty board is not enough, but one piece is.
    EXPECT_EQ(branch("<if_grid_has_pieces grid=\"grid\"/>", in), "false");
    EXPECT_EQ(branch("<if_grid_has_pieces grid=\"grid\" amount=\"0\"/>", in), "true") << "an empty board";
    EXPECT_EQ(branch("<if_grid_has_pieces grid=\"cell00\" amount=\"0\"/>", in), "true") << "no grid: no pieces";
    grid->placePiece(cell(0, 0).sprite, room->findSprite("peg"));
    EXPECT_EQ(branch("<if_grid_has_pieces grid=\"grid\"/>", in), "true");
    EXPECT_EQ(branch("<if_grid_has_pieces grid=\"grid\" amount=\"2\"/>", in), "false");

    // The peg stands on row 0, and the direction defaults to up, towards higher rows. Two spaces
    // end on row 2, the last one; three would end on row 3, which does not exist.
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" sprite=\"peg\" spaces=\"2\"/>", in), "true") << "up: next rows";
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" sprite=\"peg\" spaces=\"3\"/>", in), "false") << "off the grid";
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" sprite=\"peg\" direction=\"down\"/>", in), "false");
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" sprite=\"peg\" direction=\"right\"/>", in), "true");
    // The two-space move from 00 to 20 passes through this cell, so the same question as above now
    // gets the opposite answer.
    cell(1, 0).block = true;
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" sprite=\"peg\" spaces=\"2\"/>", in), "false")
        << "a blocked first step, though the second cell is free";
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" sprite=\"stone\"/>", in), "false") << "a piece off the board";
    // An empty answer means that neither the list for true nor the one for false has run.
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" sprite=\"gone\"/>", in), "") << "no piece: neither list";

    // Without a sprite the condition counts the moves the rules allow. There are no rules yet, so
    // the count is 0, which satisfies an amount of 0.
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" direction=\"right\"/>", in), "false") << "no rules, no moves";
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" amount=\"0\"/>", in), "true");
    // One rule: the next row up, any column.
    auto rule = std::make_unique<GridControl::RuleNode>();
    rule->type = GridControl::RuleNode::kValidMove;
    // The node below the move's root limits the row. The "+1" is relative to the piece, and with
    // no node for the column any column will do.
    rule->left = std::make_unique<GridControl::RuleNode>();
    rule->left->type = GridControl::RuleNode::kRow;
    rule->left->rowValue.parse("+1");
    grid->rules.push_back(std::move(rule));
    // From row 0 the peg may reach 10, 11 and 12. Cell 10 is still blocked and counts all the
    // same, while the stone is off the board and adds nothing.
    EXPECT_EQ(grid->countValidMoves(), 3) << "the three cells of the next row, blocks not consulted";
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" amount=\"3\"/>", in), "true");
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" amount=\"4\"/>", in), "false");
    // The same move was allowed before the rule existed. A move to the right stays on row 0, and
    // the rule asks for row 1.
    EXPECT_EQ(branch("<if_grid_has_move grid=\"grid\" sprite=\"peg\" direction=\"right\"/>", in), "false")
        << "the rule refuses a move along the row";
}

} // namespace
} // namespace kesto
