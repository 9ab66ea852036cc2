#include "platform/render/image.h"

namespace kesto {

void releaseAllImages() {}

} // namespace kesto
