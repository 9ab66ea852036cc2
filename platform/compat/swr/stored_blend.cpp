#include "platform/compat/swr/stored_blend.h"

#include "platform/compat/swr/shortcuts.h"

namespace compat::swr {

Blend storedBlend(const DrawState& state, const Surface* texture)
{
    if (state.blend != Blend::Alpha || !shortcutsEnabled())
        return state.blend;
    // The colour's alpha multiplies the texel's: 255 x 255 / 255 stays 255.
    bool opaqueColour = state.constant >> 24 == 0xFF;
    bool opaqueTexels = !texture || texture->isOpaque();
    return opaqueColour && opaqueTexels ? Blend::Off : Blend::Alpha;
}

} // namespace compat::swr
