// The grid control's count of valid moves on the English peg-solitaire board:
// 33 holes in a cross, 32 pegs with the middle hole empty, and a jump rule
// for each of the four directions, as the grid conditions ask for it after
// every move.

#include "screen_items/grid_control.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kesto {
namespace {

using screenItems::GridControl;
using Node = GridControl::RuleNode;

std::unique_ptr<Node> ruleNode(Node::Type type, std::unique_ptr<Node> left = nullptr,
                           std::unique_ptr<Node> right = nullptr)
{
    auto made = std::make_unique<Node>();
    made->type = type;
    made->left = std::move(left);
    made->right = std::move(right);
    return made;
}

// A jump of two holes by the row and column change, over an occupied hole.
std::unique_ptr<Node> jumpRule(const char* row, const char* column, const char* pastRow, const char* pastColumn)
{
    auto sameRow = ruleNode(Node::kRow);
    sameRow->rowValue.parse(row);
    auto sameColumn = ruleNode(Node::kColumn);
    sameColumn->columnValue.parse(column);
    auto past = ruleNode(Node::kSpace);
    past->rowValue.parse(pastRow);
    past->columnValue.parse(pastColumn);
    past->occupied = true;
    auto condition = ruleNode(Node::kAnd, std::move(sameColumn), std::move(past));
    auto rule = ruleNode(Node::kValidMove, ruleNode(Node::kAnd, std::move(sameRow), std::move(condition)));
    rule->rowValue.parse(pastRow);
    rule->columnValue.parse(pastColumn);
    return rule;
}

struct EnglishBoard {
    EnglishBoard() : grid(new GridControl(nullptr, nullptr))
    {
        grid->rows = 7;
        grid->columns = 7;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                bool arm = (row >= 2 && row <= 4) || (column >= 2 && column <= 4);
                if (!arm)
                    continue;
                auto cell = std::make_unique<GridControl::Cell>();
                cell->row = row;
                cell->column = column;
                grid->cells.push_back(std::move(cell));
                if (row == 3 && column == 3)
                    continue;
                auto piece = std::make_unique<GridControl::Piece>();
                GridControl::occupy(*grid->cells.back(), *piece);
                grid->pieces.push_back(std::move(piece));
            }
        }
        grid->rules.push_back(jumpRule("", "+2", "", "-1"));
        grid->rules.push_back(jumpRule("", "-2", "", "+1"));
        grid->rules.push_back(jumpRule("+2", "", "-1", ""));
        grid->rules.push_back(jumpRule("-2", "", "+1", ""));
    }
    ~EnglishBoard() { delete grid; }
    EnglishBoard(const EnglishBoard&) = delete;
    EnglishBoard& operator=(const EnglishBoard&) = delete;

    GridControl* grid;
};

void BM_CountValidMovesEnglishBoard(benchmark::State& state)
{
    EnglishBoard board;
    int moves = 0;
    for (auto _ : state) {
        moves = board.grid->countValidMoves();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["cells"] = static_cast<double>(board.grid->cells.size());
    state.counters["pieces"] = static_cast<double>(board.grid->countPlacedPieces());
    state.counters["moves"] = moves;
}
BENCHMARK(BM_CountValidMovesEnglishBoard);

} // namespace
} // namespace kesto
