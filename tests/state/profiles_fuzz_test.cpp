// Damaged profile files, stored scrambled as the engine writes them: a load
// ends quietly with whatever profiles parsed, and what it built saves and
// loads again.

#include "state/profile.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/headless_app.h"
#include "tests/support/profile_files.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// The sound document that the damaged ones are made from. It mixes nested layers, named and
// numeric entities, several number forms, scores with out-of-order indexes and missing attributes,
// and a profile without sections, so that damage can land in many different section readers.
const char* const kProfiles =
    "<profiles active=\"1\" selected=\"0\">\n"
    "\t<profile name=\"Ann &amp; &#233;\" slot=\"0\">\n"
    "\t\t<section name=\"current_screen\" screen=\"map&lt;1&gt;\"/>\n"
    "\t\t<section name=\"sprite_set\">\n"
    "\t\t\t<layer name=\"room\">\n"
    "\t\t\t\t<sprite_set name=\"lights\">\n"
    "\t\t\t\t\t<sprite name=\"lamp\" layer=\"room\"/>\n"
    "\t\t\t\t</sprite_set>\n"
    "\t\t\t</layer>\n"
    "\t\t</section>\n"
    "\t\t<section name=\"sprite_state\">\n"
    "\t\t\t<layer name=\"room\">\n"
    "\t\t\t\t<sprite name=\"door\">\n"
    "\t\t\t\t\t<bool name=\"visible\" value=\"1\"/>\n"
    "\t\t\t\t\t<float name=\"scale\" value=\"1.5\"/>\n"
    "\t\t\t\t\t<uint name=\"alpha\" value=\"255\"/>\n"
    "\t\t\t\t\t<string name=\"text\" value=\"&quot;hi&quot;\"/>\n"
    "\t\t\t\t\t<attribute name=\"open\" value=\"1\"/>\n"
    "\t\t\t\t</sprite>\n"
    "\t\t\t</layer>\n"
    "\t\t</section>\n"
    "\t\t<section name=\"levels\">\n"
    "\t\t\t<score index=\"2\" rank=\"expert\" time=\"12.345499992370605\" score=\"90\"/>\n"
    "\t\t\t<score index=\"0\" passed=\"1\"/>\n"
    "\t\t</section>\n"
    "\t\t<section name=\"high_scores\">\n"
    "\t\t\t<score type=\"landed\" value=\"7\"/>\n"
    "\t\t</section>\n"
    "\t\t<section name=\"awards\">\n"
    "\t\t\t<mode name=\"hard\">\n"
    "\t\t\t\t<award name=\"gold\"/>\n"
    "\t\t\t</mode>\n"
    "\t\t</section>\n"
    "\t</profile>\n"
    "\t<profile name=\"Bo\" slot=\"1\"/>\n"
    "</profiles>\n";

TEST(ProfilesFuzz, DamagedFilesLoadQuietlyAndSaveAgain)
{
    // One app serves all the documents, so each load also has to cope with the profiles the
    // previous one left.
    test::HeadlessApp app;
    app.boot();
    test::forEachDamagedDocument(kProfiles, 30, [&](const std::string& stored) {
        // The text arrives already scrambled, so it is written as it stands; scrambling it again
        // would hide the damage under noise.
        app.folder().write("profiles.kvs", stored);
        // The result is ignored because a damaged file may fail to load. What counts is that the
        // load ends, since a manager still busy would refuse the save below.
        test::reloadProfilesAndWait(app);
        ASSERT_FALSE(ProfileManager::isBusy());
        ASSERT_NE(ProfileManager::findProfile(-1), nullptr) << "the default profile stays";
        // Whatever survived the damage must be fit to write out and to read once more.
        ProfileManager::saveProfiles();
        ASSERT_TRUE(test::waitWhileProfilesBusy(app));
        test::reloadProfilesAndWait(app);
        ASSERT_FALSE(ProfileManager::isBusy());
    });
}

} // namespace
} // namespace kesto
