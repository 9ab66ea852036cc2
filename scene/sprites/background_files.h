#pragma once

#include <cstdint>
#include <string>

namespace kesto {

// "kesto_win\backgrounds\<name>.kbg": an animated background's document.
std::string backgroundDocumentPath(const std::string& name);
// "kesto_win\backgrounds\<name><file>.kct": one of its frame files.
std::string frameFilePath(const std::string& name, std::uint32_t file);

} // namespace kesto
