#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kesto {

struct XmlElement;

// The game data's sound resources: each reader registers its sound under the
// element's "name", keyed to the owner (the serial of the loading container),
// and the owner's teardown removes them again. Without a sound device the
// readers do nothing and report the load over, so a silent machine never
// holds the game data up.

// A "wave": a short effect from "kesto_win\waves\<file>.wav". The slot keeps
// the resource name from the first call (empty before it) to the last. True
// while the file is still arriving.
bool readWaveResource(const XmlElement* element, std::uint64_t ownerId, std::optional<std::string>& nameSlot);
// A "wave_set": its children name the waves and their "weight". Replaces a
// set of the same name. Never busy.
bool readWaveSetResource(const XmlElement* element, std::uint64_t ownerId);
// A "stream": music from "kesto_win\streams\<file>.ogg". True while the
// file's headers are still arriving.
bool readStreamResource(const XmlElement* element, std::uint64_t ownerId, std::optional<std::string>& nameSlot);

// Erases every wave, stream and wave set the owner registered.
void removeAudioResources(std::uint64_t ownerId);

} // namespace kesto
