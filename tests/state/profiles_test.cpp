// The least of the player profiles that the scene uses: the default profile
// with one section of every registered type, the active profile's sections,
// and the flags (saved, queued and those of the system configuration).

#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "state/current_screen_section.h"
#include "state/flags_section.h"
#include "state/item_list_section.h"
#include "state/profile.h"
#include "state/state_registration.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

using profileSections::Flags;

// Before init() there is no active profile, and lookups answer null or false instead of failing.
// The section types must be registered first, because init() builds the default profile with one
// section for each registered type.
TEST(Profiles, TheDefaultProfileHoldsOneSectionOfEveryType)
{
    EXPECT_EQ(activeSection<Flags>(), nullptr) << "no profile yet";
    EXPECT_FALSE(activeFlagIsSet("any"));
    registerGameStateNames();
    int updates = 0;
    // Connected before init(), or both updates would be missed.
    Event<EventUpdateProfilesArgListType>::connect([&updates](const EventUpdateProfilesArgListType&) { ++updates; });
    ProfileManager::init();
    EXPECT_EQ(updates, 2) << "once for the new profile, once for the choice";
    ASSERT_EQ(ProfileManager::profiles().size(), 1u);
    Profile* profile = ProfileManager::findProfile(-1);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->name, u"New Player");
    EXPECT_EQ(ProfileManager::activeId, -1);
    EXPECT_EQ(ProfileManager::selectedId, -1);
    EXPECT_EQ(activeProfile(), profile);
    ASSERT_EQ(profile->sections.size(), profileSectionTypes().size());
    // A section reports the index its type received at registration, which is how it is matched to
    // its place in the table.
    EXPECT_EQ(activeSection<Flags>()->typeIndex(), Flags::registeredIndex);
    EXPECT_LT(profileSections::CurrentScreen::registeredIndex, Flags::registeredIndex) << "the order of the file";
    EXPECT_EQ(activeSection<profileSections::CurrentScreen>()->screen, "") << "no screen saved yet";
    EXPECT_EQ(activeSection<profileSections::ItemList>()->typeIndex(), profileSections::ItemList::registeredIndex);
    EXPECT_EQ(ProfileManager::findProfile(0), nullptr);

    // From here on a new profile cannot be completed. Creation must fail as a whole and leave the
    // list at one profile, not add one that lacks a section.
    registerProfileSection("broken", []() -> ProfileSection* { return nullptr; });
    EXPECT_FALSE(ProfileManager::createProfile(0, u"Ann")) << "a section that cannot be made";
    EXPECT_EQ(ProfileManager::profiles().size(), 1u);
    ProfileManager::shutdown();
    EXPECT_EQ(activeProfile(), nullptr);
}

TEST(Profiles, AFlagIsSetWhenSavedQueuedOrConfigured)
{
    // The hooks fill the global flags when the event fires, so they must be connected before it.
    connectFlagHooks();
    // Inside flags any element with a name counts, whatever its tag, and the nameless one is
    // skipped. Directly under the root only flag elements count, so "four" is left out.
    XmlElement* root = test::parseDocumentText("<sysconfig>"
                                               "<flags><f name=\"one\"/><anything name=\"two\"/><f/></flags>"
                                               "<flag name=\"three\"/><other name=\"four\"/>"
                                               "</sysconfig>");
    ASSERT_NE(root, nullptr);
    fireEvent<EventLoadSysConfigArgListType>(root);
    // The document is freed before the names are checked, so the set must own its strings.
    freeXmlDocument(root);
    EXPECT_EQ(globalFlags(), (std::set<std::string, std::less<>>{"one", "two", "three"}));

    Flags flags;
    flags.saved.insert("saved");
    flags.queued.insert("queued");
    // An empty name is never set, even when it is stored, as the loop over unset names shows. That
    // loop also shows that case matters.
    flags.saved.insert("");
    for (const char* set : {"saved", "queued", "one", "three"})
        EXPECT_TRUE(flags.isSet(set)) << set;
    for (const char* unset : {"", "four", "Saved"})
        EXPECT_FALSE(flags.isSet(unset)) << unset;
    disconnectStartupHooks();
}

} // namespace
} // namespace kesto
