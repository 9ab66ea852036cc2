#pragma once

#include <string>
#include <vector>

namespace kesto::test {

// An action name of the script vocabulary with the subsystem that owns it.
struct ActionName {
    const char* name;
    const char* owner;
};

// Every action name that documents may use, grouped by the actions that
// define them, each with its owner. Names are kept exactly as documents
// write them, odd spellings ("remove_charages", "brainfuck") included.
const std::vector<ActionName>& actionNameManifest();

// The action class that builds the name: the name in upper camel case (each
// word between underscores capitalised, the underscores dropped), except for
// the classes that serve two names, opposite ones or synonyms.
std::string actionClassName(const std::string& name);

} // namespace kesto::test
