#pragma once

namespace kesto {

class OutputBuffer;

// The configuration documents: the system configuration shipped with the data
// (scrambled), and the user's configuration "config.kgc" in the user's local
// folder (plain text), for which the shipped default stands in until the
// program has written it once. No subsystem reads them itself: section
// readers and writers listen to the configuration events.
inline constexpr const char* kSysConfigPath = "kesto_win\\sysconfig.kgc";
inline constexpr const char* kDefaultConfigPath = "kesto_win\\default.kgc";

// One step of loading the configuration, after the system configuration has
// been requested: true while a document is still being read, false once the
// events have fired and the documents are released. A system configuration
// that is missing or does not parse gives its readers a null root; a user
// configuration that is missing, cannot be read or does not parse gives a null
// user root. The next call after the end starts a new load.
bool loadConfig();

// Writes the user's configuration: the element "config" with the sections of
// the save event's listeners, plain UTF-8, to a temporary file renamed over
// "config.kgc" once complete. True while the write is in progress (the buffer
// is kept, see configWriteInProgress); false once it has finished or when the
// file cannot be created (the write is dropped).
bool saveConfig();
// The buffer of the write in progress, null when there is none.
OutputBuffer* configWriteInProgress();
// Ends the write in progress, if any, and frees its buffer.
void releaseConfigWrite();

} // namespace kesto
