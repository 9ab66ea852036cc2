#pragma once

namespace kesto {

// The player profiles and their file.
class ProfileManager {
public:
    static void init();
    // Continues a pending save or load of the profiles file.
    static void poll();
    static void shutdown();

    // Set while the profiles file is being read or written; exit requests wait for them.
    static inline bool loading = false;
    static inline bool saving = false;
};

} // namespace kesto
