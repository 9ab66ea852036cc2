/*
 * Keeps the caption in a static built on the first call.
 */
#include "platform/caption_word.h"

namespace kesto {

const std::u16string& captionWord()
{
    static const std::u16string caption = u"Kesto";
    return caption;
}

} // namespace kesto
