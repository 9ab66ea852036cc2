#pragma once

namespace kesto {

// Registers the solve item kinds by their keywords.
void registerSolveItemKinds();

} // namespace kesto
