/*
 * Keeps one shared string, built empty on the first call.
 */
#include "actions/default_click.h"

namespace kesto {

std::string& defaultClickWave()
{
    static std::string wave;
    return wave;
}

} // namespace kesto
