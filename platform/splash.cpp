#include "platform/splash.h"

namespace kesto {

void startSplash() {}

} // namespace kesto
