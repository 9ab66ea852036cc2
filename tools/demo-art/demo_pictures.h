#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kesto::art {

// One file of the demo's data: its path below the data tree ("kesto_win/...",
// with '/') and its bytes.
using DataFile = std::pair<std::string, std::string>;

// Every picture of the demo game, drawn here so that no binary is kept in
// the sources: the two screens' backdrops, the buttons (in both screens'
// folders), the spinner's page sheet, the second screen's panel, the cursor,
// each with the hit mask the sprites need, and the frame files of the
// animated "sky" background. False when a file cannot be made.
bool makeDemoPictures(std::vector<DataFile>& files);

} // namespace kesto::art
