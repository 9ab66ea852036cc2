#include "script/scene_queries.h"

namespace kesto {

SceneQueries& sceneQueries()
{
    // Made on first use: the scene sets its answers while the program's
    // statics are being made, in no known order.
    static SceneQueries queries;
    return queries;
}

} // namespace kesto
