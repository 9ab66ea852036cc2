/*
 * Reads and writes the scrambled profile file by way of kesto-pack and a temporary folder, and
 * runs frames while profile operations are pending.
 */
#include "tests/support/profile_files.h"

#include "state/profile_manager.h"
#include "tests/support/headless_app.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/temp_folder.h"

namespace kesto::test {

std::string unscrambledProfiles(const TempFolder& folder)
{
    TempFolder out;
    ToolRun run = runKestoPack({"unscramble", folder.pathOf("profiles.kvs"), out.pathOf("profiles.txt")});
    return run.status == 0 ? out.read("profiles.txt") : std::string();
}

bool writeScrambledProfiles(const TempFolder& folder, const std::string& text)
{
    TempFolder in;
    in.write("profiles.txt", text);
    return runKestoPack({"scramble", in.pathOf("profiles.txt"), folder.pathOf("profiles.kvs")}).status == 0;
}

bool waitWhileProfilesBusy(HeadlessApp& app, int maxFrames)
{
    // Checked before each frame, so an idle manager costs no frame; the check after the loop
    // counts an operation that ended in the last one.
    for (int i = 0; i < maxFrames && ProfileManager::isBusy(); ++i)
        app.frame();
    return !ProfileManager::isBusy();
}

bool reloadProfilesAndWait(HeadlessApp& app)
{
    bool started = ProfileManager::reloadProfiles();
    // Waits even when no reload was started, since an earlier operation may still be pending.
    waitWhileProfilesBusy(app);
    return started;
}

} // namespace kesto::test
