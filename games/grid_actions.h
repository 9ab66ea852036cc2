#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// The actions that change the placement of a grid control and keep it in
// the player's profile. Paths resolve in each run's context; a grid sprite
// that carries no grid, or a path that finds nothing, makes a run do
// nothing.
namespace actions {

// The common part of the grid actions: they act at once, so nothing cancels.
class GridAction : public Action {
public:
    void cancel(Context*, void**) override {}
};

// "save_grid" stores the grid's placement in the active profile;
// "restore_grid" brings it back, when the profile holds this grid.
class SaveRestoreGrid : public GridAction {
public:
    SaveRestoreGrid(const XmlElement* element, bool save);
    int run(Context* context, void** state) override;

    ObjectRef grid;
    bool save;
};

// "occupy_space" puts a piece on a space: unless skip_deoccupy, the rules'
// piece actions of the move run first and the piece leaves its old cell.
// A piece the space held keeps its link to the space. "deoccupy_space"
// takes the piece off its cell, or without one the space's piece off.
class OccupyDeoccupySpace : public GridAction {
public:
    OccupyDeoccupySpace(const XmlElement* element, bool occupy);
    int run(Context* context, void** state) override;

    ObjectRef grid;
    ObjectRef space;
    ObjectRef piece;
    bool occupy;
    bool skipDeoccupy = false;

private:
    void occupySpace(const Context& context);
    void deoccupySpace(const Context& context);
};

// "move_in_grid": the piece moves one cell in the direction when the grid
// allows it; its "actions" then move the sprite, or without them it jumps
// to the cell. The rules' piece actions are not run.
class MoveInGrid : public GridAction {
public:
    explicit MoveInGrid(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    ObjectRef grid;
    float direction = 0.0f;
    ActionListRef actions;
    NameExpression bindName;
};

} // namespace actions

// Registers the grid actions.
void registerGridActions();

} // namespace kesto
