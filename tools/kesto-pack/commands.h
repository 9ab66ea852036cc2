#pragma once

#include <string>
#include <vector>

namespace kesto::pack {

// The commands of kesto-pack. Each takes the arguments after the command's
// name, checked for their number by the caller; false with a one-line reason
// in `error` on any failure.

// build OUT.aeg DIR: an archive of every file below DIR/kesto_win, each named
// by its path relative to DIR ("kesto_win\\x\\a.kls"); documents that the
// engine reads scrambled are scrambled. The folders on the way to OUT are
// made.
bool buildCommand(const std::vector<std::string>& args, std::string& error);
// list ARCHIVE: one line per file: path, byte size, first sector.
bool listCommand(const std::vector<std::string>& args, std::string& error);
// extract ARCHIVE PATH OUT: the stored bytes of one file.
bool extractCommand(const std::vector<std::string>& args, std::string& error);

// scramble IN OUT and unscramble IN OUT: the scrambling step, the counter
// starting at the file's size (the one step does both).
bool scrambleCommand(const std::vector<std::string>& args, std::string& error);
// blob IN OUT and unblob IN OUT: compressed blobs.
bool blobCommand(const std::vector<std::string>& args, std::string& error);
bool unblobCommand(const std::vector<std::string>& args, std::string& error);

// lint FILE...: parses plain documents with the engine's parser and reports
// on standard output, one line each, every document that does not parse and
// every element name that the engine of this build does not register where
// the element stands (lintDocument).
bool lintCommand(const std::vector<std::string>& args, std::string& error);

} // namespace kesto::pack
