#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// Set while a level is under way: from start_level to complete_level.
extern bool levelInProgress;

// The actions that lead the player through the levels. They work on the
// active profile's current level and do nothing while that is no level of
// the game data.
namespace actions {

// "start_level": the game clock starts afresh with the level's limits and the
// tokens are marked, so the level's gains count from here.
class StartLevel : public Action {
public:
    explicit StartLevel(const XmlElement*) {}
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// Which number of the current level set_level_string shows.
enum class LevelStringValue {
    kNone,
    kGoalTokens,
    kGoalReward,
    kExpertTokens,
    kExpertReward,
    kMasterTokens,
    kMasterReward,
};

// "set_level_string": one number of the current level after the string
// sprite's own text.
class SetLevelString : public Action {
public:
    explicit SetLevelString(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    LevelStringValue value = LevelStringValue::kNone;
};

// "set_level_display": the level displays show the page of a level: the
// first one still to play with "current", else "level" counted from 1.
class SetLevelDisplay : public Action {
public:
    explicit SetLevelDisplay(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
    bool current;
    // -1 when "level" is absent: the display's current level.
    std::int32_t level = -1;
    std::uint32_t pageSize = 0;
};

// "select_level": the level display that owns the sprite selects its level
// at the next dispatch.
class SelectLevel : public Action {
public:
    explicit SelectLevel(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef sprite;
};

// "next_level_display_page" and "previous_level_display_page".
class NextPreviousLevelDisplayPage : public Action {
public:
    NextPreviousLevelDisplayPage(const XmlElement* element, bool forward);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression name;
    std::uint32_t amount = 0;
    bool forward;
};

// "complete_level": judges the rank (given, or from the tokens gained since
// the start), pays the rewards, keeps the better result and runs the
// level's pass or fail list on its own.
class CompleteLevel : public Action {
public:
    explicit CompleteLevel(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    // 0 when the tokens are to judge.
    std::int32_t rank;
};

// "if_level_locked": the level by "name" when given, else by "index".
class IfLevelLocked : public ConditionalAction {
public:
    explicit IfLevelLocked(const XmlElement* element);

    NameExpression name;
    bool hasName;
    std::uint32_t index = 0;

protected:
    bool test(Context* context) override;
};

// "if_level_complete": the level reached the rank, or with "count" that many
// levels did.
class IfLevelComplete : public ConditionalAction {
public:
    explicit IfLevelComplete(const XmlElement* element);

    NameExpression name;
    bool hasName;
    std::uint32_t index = 0;
    std::int32_t rank;
    std::uint32_t count = 0;

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the level actions and conditions.
void registerLevelActions();

} // namespace kesto
