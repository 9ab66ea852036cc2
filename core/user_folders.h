#pragma once

#include <string>

namespace kesto {

struct XmlElement;

// Where the player's files live. Without "use_user_path" in the "user_path"
// section of the system configuration both files are in the working
// directory; with it, "profiles.kvs" is in the roaming and "config.kgc" in the
// local application-data folder, each completed with the section's "path",
// the product name and the section's "suffix". Folders are created on first
// use; paths are UTF-8.

// The configuration reader of the "user_path" section; an absent section
// changes nothing.
void readUserPathSection(const XmlElement* root);

// The shell folder of the id (CSIDL_APPDATA or CSIDL_LOCAL_APPDATA) followed by
// "path\", the product name and "suffix", ending with '\'. The folders on the
// way are created. Without a shell folder the path is relative to the working
// directory.
void userFolderPath(int folder, std::string& out);

// Creates every folder named before a '\' in the path (a drive "X:\" and the
// first component after it excepted); existing folders are fine. False at the
// first other failure.
bool createDirectories(const std::string& path);

std::string profilesFilePath();
std::string configFilePath();

// Connects the "user_path" reader to the system configuration event.
void connectUserFolderHooks();

} // namespace kesto
