#pragma once

#include <string>

namespace kesto::test {

class HeadlessApp;
class TempFolder;

// The text of the folder's "profiles.kvs" as `kesto-pack unscramble` gives it;
// empty when the tool fails.
std::string unscrambledProfiles(const TempFolder& folder);
// Writes the text as the folder's "profiles.kvs", scrambled by
// `kesto-pack scramble`; false when the tool fails.
bool writeScrambledProfiles(const TempFolder& folder, const std::string& text);
// Starts a reload of the profiles and runs frames until it has ended;
// answers what the reload answered.
bool reloadProfilesAndWait(HeadlessApp& app);
// Runs frames until no profile file operation is pending; false when one
// still is after `maxFrames`.
bool waitWhileProfilesBusy(HeadlessApp& app, int maxFrames = 100);

} // namespace kesto::test
