#pragma once

#include <string>

namespace kesto {

// Renders the string-table text of the key in its entry's font into that
// font's bitmap and uploads it into the temporary texture pages now, so that
// later drawing of it needs no layout. Nothing happens while the entry has
// no ready font.
void cacheStyledString(const std::string& key);

} // namespace kesto
