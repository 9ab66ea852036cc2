#pragma once

namespace kesto {

// Hands the program's strings, window icon and version record to the platform
// layer; the program's entry does it before anything else.
void installProgramResources();

} // namespace kesto
