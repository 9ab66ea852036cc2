#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kesto {

// The scrambling step of data documents and the profiles file: each byte is
// combined with the key at position counter mod 128, and the counter moves on
// by one per byte. The same call scrambles and unscrambles when started with
// the same counter.
void scrambleBytes(std::uint32_t& counter, void* bytes, std::size_t length);

// Whether the file at this data path is stored scrambled, the counter starting
// at its size. Every data document is (game data, layers, characters, actors,
// backgrounds, flipbook pages, cursors, particle systems, emitters, the string
// table, the system configuration and the profiles), except the user's
// configuration "config.kgc", wherever it lies, and the shipped default
// configuration "kesto_win\default.kgc", which are plain text. Pictures, hit
// masks, compressed frames, fonts and sounds are stored as they are.
bool isStoredScrambled(std::string_view path);

} // namespace kesto
