#include "scene/game_data.h"

namespace kesto {

GameData* GameData::instance()
{
    static GameData gameData;
    return &gameData;
}

} // namespace kesto
