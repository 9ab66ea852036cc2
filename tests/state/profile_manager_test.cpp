// The profile list and its choice: start-up, creation, deletion, the active
// and selected profiles, renumbering, look-ups and resets.

#include "core/event.h"
#include "state/current_screen_section.h"
#include "state/profile.h"
#include "state/state_registration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using profileSections::CurrentScreen;

// Counts the lifecycle calls its sections receive.
class CountingSection : public ProfileSection {
public:
    // Filled in by the fixture when it registers the type. All instances share it, as the index
    // belongs to the type.
    static inline int registeredIndex = -1;
    // The counters are static because the manager creates and destroys the sections. The totals
    // cover the sections of all profiles and survive a deletion.
    static inline int activations = 0;
    static inline int deactivations = 0;
    static inline int captures = 0;

    int typeIndex() const override { return registeredIndex; }
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}
    void activate() override { ++activations; }
    void deactivate() override { ++deactivations; }
    void capture() override { ++captures; }
};

// Gives each test a started manager that holds the default profile, with one extra section type
// that counts its lifecycle calls.
class ProfileManagerTest : public ::testing::Test {
protected:
    ProfileManagerTest()
    {
        registerGameStateNames();
        // Registered after the game's own types, so it takes the last index, and before init(), so
        // that the default profile gets the section too.
        CountingSection::registeredIndex =
            registerProfileSection("counting", []() -> ProfileSection* { return new CountingSection(); });
        updatesConnection_ = Event<EventUpdateProfilesArgListType>::connect(
            [this](const EventUpdateProfilesArgListType&) { ++updates; });
        ProfileManager::init();
        // Counting starts after init(), so events from start-up do not show up in the tests.
        updates = 0;
    }
    ~ProfileManagerTest() override
    {
        ProfileManager::shutdown();
        Event<EventUpdateProfilesArgListType>::disconnect(updatesConnection_);
    }

    // Gives the ids in list order, which is the order of creation and is not sorted.
    static std::vector<int> ids()
    {
        std::vector<int> list;
        for (auto& profile : ProfileManager::profiles())
            list.push_back(profile->id);
        return list;
    }
    static void add(std::initializer_list<int> newIds)
    {
        for (int id : newIds)
            ASSERT_TRUE(ProfileManager::addProfile(id, u"P" + std::u16string(1, static_cast<char16_t>(u'0' + id))));
    }
    // The counters outlive a single test, so a test that checks them after set-up work calls this
    // first.
    static void resetCounts()
    {
        CountingSection::activations = 0;
        CountingSection::deactivations = 0;
        CountingSection::captures = 0;
    }

    int updates = 0;

private:
    int updatesConnection_ = 0;
};

TEST_F(ProfileManagerTest, StartUpHoldsTheDefaultProfileWithEverySectionInOrder)
{
    // Asserted because the profile looked up next is used without a null check.
    ASSERT_EQ(ids(), std::vector<int>{-1});
    Profile* profile = ProfileManager::findProfile(-1);
    EXPECT_EQ(profile->name, u"New Player");
    EXPECT_EQ(ProfileManager::activeId, -1);
    EXPECT_EQ(ProfileManager::selectedId, -1);
    EXPECT_FALSE(ProfileManager::hasSeveralProfiles());

    ASSERT_TRUE(ProfileManager::addProfile(0, u"Ann"));
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(ProfileManager::hasSeveralProfiles());
    Profile* ann = ProfileManager::findProfile(0);
    ASSERT_EQ(ann->sections.size(), 18u) << "seventeen types and the test's own";
    // A section's position equals its type index. The look-ups below rely on this, with
    // CurrentScreen at position 3.
    for (std::size_t i = 0; i < ann->sections.size(); ++i)
        EXPECT_EQ(ann->sections[i]->typeIndex(), static_cast<int>(i));
    EXPECT_EQ(CountingSection::activations, 0) << "a new profile's sections are not activated";
    EXPECT_EQ(profileSection<CurrentScreen>(0), ann->sections[3].get());
    // No profile has id 5, and the look-up answers null instead of creating a section.
    EXPECT_EQ(profileSection<CurrentScreen>(5), nullptr);
    EXPECT_EQ(activeSection<CurrentScreen>(), profile->sections[3].get());
}

TEST_F(ProfileManagerTest, RenumberingGivesDenseIdsInTheOrderOfTheOldOnes)
{
    add({5, 2});
    ProfileManager::setActiveProfile(5);
    ProfileManager::setSelectedProfile(2);
    updates = 0;
    // Id 2 becomes 0 and id 5 becomes 1, while the profiles keep their places in the list. The
    // default profile stays at -1. The active and selected ids are carried over to the new
    // numbers, and a single event covers it all.
    EXPECT_TRUE(ProfileManager::renumberProfiles());
    EXPECT_EQ(ids(), (std::vector<int>{-1, 1, 0}));
    EXPECT_EQ(ProfileManager::activeId, 1);
    EXPECT_EQ(ProfileManager::selectedId, 0);
    EXPECT_EQ(updates, 1);

    // Adding does not refuse an id already in use. The ids 0, 1, 4 and 4 become 0, 1, 2 and 3.
    add({4, 4});
    ProfileManager::renumberProfiles();
    EXPECT_EQ(ids(), (std::vector<int>{-1, 1, 0, 2, 3})) << "a shared id: the one met first first";
}

TEST_F(ProfileManagerTest, FirstFreeIdIsTheSmallestUnused)
{
    // The default profile's -1 does not count, so the search starts at 0.
    EXPECT_EQ(ProfileManager::firstFreeId(), 0);
    add({0, 1, 3});
    EXPECT_EQ(ProfileManager::firstFreeId(), 2);
}

TEST_F(ProfileManagerTest, SlotTextsReadAsProfileIds)
{
    struct Case {
        const char* text;
        bool emptyMeansActive;
        int id;
    };
    // Numbers are slots counted from 1: "3" gives 2, and "12abc" is read up to the letters and
    // gives 11. The id -2 stands for the selected profile. The words compare exactly, so
    // "Selected" is taken as a number, reads as 0 and gives -1.
    const Case cases[] = {
        {"", true, -1},         {"", false, -2},       {nullptr, true, -1},  {"selected", true, -2},
        {"active", false, -1},  {"3", true, 2},        {"1", true, 0},       {"0", true, -1},
        {"Selected", true, -1}, {"Active", false, -1}, {"12abc", false, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfileManager::parseProfileId(c.text, c.emptyMeansActive), c.id)
            << (c.text ? c.text : "null") << " " << c.emptyMeansActive;
    add({3});
    ProfileManager::setSelectedProfile(3);
    // No profile has been activated, so the active id is still -1. The id 7 comes back unchanged
    // although no such profile exists: resolving does not check the list.
    EXPECT_EQ(ProfileManager::resolveProfileId(-1), -1);
    EXPECT_EQ(ProfileManager::resolveProfileId(-2), 3);
    EXPECT_EQ(ProfileManager::resolveProfileId(7), 7);
}

TEST_F(ProfileManagerTest, NamesAreFoundExactlyOrIgnoringTheCaseOfAsciiLetters)
{
    // The two names differ only in the case of the first letter. Ignoring case both match, and the
    // one met first in the list is returned.
    ProfileManager::addProfile(0, u"Ann\u00C9");
    ProfileManager::addProfile(1, u"ann\u00C9");
    EXPECT_EQ(ProfileManager::findProfileByName(u"ann\u00C9", false)->id, 1);
    EXPECT_EQ(ProfileManager::findProfileByName(u"ANN\u00C9", true)->id, 0);
    // Case is ignored for ASCII letters only, so the small accented letter does not match the
    // capital one in the names.
    EXPECT_EQ(ProfileManager::findProfileByName(u"ann\u00E9", true), nullptr) << "only the single-byte mapping";
    EXPECT_EQ(ProfileManager::findProfileByName(u"Ann", false), nullptr);
    EXPECT_EQ(ProfileManager::findProfileByName(u"new player", true)->id, -1);
}

TEST_F(ProfileManagerTest, DeletingTheActiveProfileActivatesTheLowestRemainingId)
{
    // Added out of order, so that the lowest remaining id is not simply the first in the list.
    add({3, 1, 2});
    ProfileManager::setActiveProfile(1);
    ProfileManager::setSelectedProfile(1);
    resetCounts();
    updates = 0;
    // Leaves -1, 3 and 2. As an unsigned number -1 is the largest, so 2 is chosen and the default
    // profile would come last.
    EXPECT_TRUE(ProfileManager::deleteProfile(1, false));
    EXPECT_EQ(ProfileManager::activeId, 2) << "compared as unsigned: -1 counts last";
    EXPECT_EQ(ProfileManager::selectedId, 2) << "the selection follows a deleted selected profile";
    EXPECT_EQ(CountingSection::deactivations, 0) << "a deleted profile's sections are destroyed only";
    EXPECT_EQ(CountingSection::activations, 1);
    EXPECT_EQ(updates, 1);

    // Moves the selection off the profile about to be deleted, so it has to stay where it is this
    // time.
    ProfileManager::setSelectedProfile(-1);
    updates = 0;
    EXPECT_TRUE(ProfileManager::deleteProfile(2, true));
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0}));
    EXPECT_EQ(ProfileManager::activeId, 0) << "3, the lowest, renumbered";
    EXPECT_EQ(ProfileManager::selectedId, -1);
    EXPECT_EQ(updates, 1) << "once, from the renumbering";

    EXPECT_FALSE(ProfileManager::deleteProfile(9, false));
    EXPECT_TRUE(ProfileManager::deleteProfile(0, false));
    // The default profile can be deleted like the others. The active id -1 then names no profile,
    // and activeSection() gives null.
    EXPECT_TRUE(ProfileManager::deleteProfile(-1, false));
    EXPECT_EQ(ProfileManager::activeId, -1) << "no profile left";
    EXPECT_EQ(activeSection<CurrentScreen>(), nullptr);
}

TEST_F(ProfileManagerTest, ActivatingTheActiveOrAnUnknownIdDoesNothing)
{
    add({0});
    resetCounts();
    updates = 0;
    // The id -1 is already active and 8 does not exist. Both calls return true, so the result does
    // not tell whether anything changed.
    EXPECT_TRUE(ProfileManager::setActiveProfile(-1));
    EXPECT_TRUE(ProfileManager::setActiveProfile(8));
    EXPECT_EQ(CountingSection::deactivations, 0);
    EXPECT_EQ(CountingSection::activations, 0);
    EXPECT_EQ(updates, 0);

    EXPECT_TRUE(ProfileManager::setActiveProfile(0));
    // The old profile's section is deactivated and the new one's activated, once each.
    EXPECT_EQ(CountingSection::deactivations, 1);
    EXPECT_EQ(CountingSection::activations, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(activeProfile(), ProfileManager::findProfile(0));

    EXPECT_TRUE(ProfileManager::setSelectedProfile(42)) << "stored without a profile";
    EXPECT_EQ(ProfileManager::selectedId, 42);
    EXPECT_EQ(updates, 2);
}

TEST_F(ProfileManagerTest, ResettingTheActiveProfileActivatesItsFreshSectionsOnce)
{
    add({0});
    ProfileManager::setActiveProfile(0);
    // Marks the old section, so that its replacement can be recognised after the reset.
    activeSection<CurrentScreen>()->screen = "map";
    resetCounts();
    EXPECT_TRUE(ProfileManager::resetProfile(0));
    EXPECT_EQ(activeSection<CurrentScreen>()->screen, "");
    EXPECT_EQ(activeProfile()->sections.size(), profileSectionTypes().size());
    // The old sections are deactivated once before they go, and the fresh ones are activated once.
    EXPECT_EQ(CountingSection::deactivations, 1);
    EXPECT_EQ(CountingSection::activations, 1);
    EXPECT_TRUE(ProfileManager::renameProfile(0, u"Bo"));
    EXPECT_EQ(activeProfile()->name, u"Bo");
    EXPECT_TRUE(ProfileManager::renameProfile(5, u"nobody")) << "an unknown id changes nothing";
}

TEST_F(ProfileManagerTest, ResettingAnotherProfileLeavesTheActiveProfilesHooksAlone)
{
    add({0});
    // Profile 0 is not active here; the default profile still is. The reset must replace the
    // sections without calling their hooks.
    profileSection<CurrentScreen>(0)->screen = "map";
    resetCounts();
    EXPECT_TRUE(ProfileManager::resetProfile(0));
    EXPECT_EQ(profileSection<CurrentScreen>(0)->screen, "");
    EXPECT_EQ(CountingSection::deactivations, 0);
    EXPECT_EQ(CountingSection::activations, 0);
    // An unknown id still returns true, unlike in deleteProfile().
    EXPECT_TRUE(ProfileManager::resetProfile(7));
}

TEST_F(ProfileManagerTest, ShutdownDeactivatesTheActiveProfileAndDeletesAll)
{
    add({0});
    ProfileManager::setActiveProfile(0);
    resetCounts();
    // The fixture's destructor calls this again, so shutdown has to work on an empty list too. Of
    // the two profiles only the active one is deactivated.
    ProfileManager::shutdown();
    EXPECT_EQ(CountingSection::deactivations, 1);
    EXPECT_TRUE(ProfileManager::profiles().empty());
}

} // namespace
} // namespace kesto
