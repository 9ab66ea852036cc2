// Advertisement slots: regions paired with providers from the registry, the
// pressed state a region reports, and the release of an advertisement when
// it is removed or its region goes.

#include "app/startup.h"
#include "core/startup_hooks.h"
#include "scene/sprites/advertisement.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/region_sprite.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kesto {
namespace {

// A provider scripted by the test that records what it is asked, and hangs
// a record of the advertisement kind on the regions it takes.
class RecordingProvider : public AdProvider {
public:
    bool isAvailable() override { return available; }
    bool attach(Sprite* region) override
    {
        // The entry is written before the accepts check, so a refused request leaves a trace too.
        // The tests read from it which providers were asked and in which order.
        calls.push_back("attach " + region->name);
        if (!accepts)
            return false;
        // The record's kind, not its "ad" text, marks it as belonging to an advertisement. The
        // removal test hangs a record with the same text but another kind beside it.
        AttachedObject* record = newAttachedObject(advertisementAttachmentType(), "ad", nullptr);
        // The hook frees the record once it is detached. Nothing here keeps a pointer to it after
        // pushAttached(), so a missing hook would leave nobody to free it.
        record->setDetachedHook([](Sprite*, const AttachedObject* self) { freeAttachedObject(self); });
        region->pushAttached(record);
        return true;
    }
    void setShown(Sprite* region, bool shown) override
    {
        calls.push_back((shown ? "shown " : "hidden ") + region->name);
    }
    bool refresh(Sprite* region) override
    {
        calls.push_back("refresh " + region->name);
        return refreshes;
    }
    void release(Sprite* region) override { calls.push_back("release " + region->name); }
    void update(Sprite* region) override { calls.push_back("update " + region->name); }

    // These three flags script the answers. A test may change them between calls through the
    // pointer addProvider() returns, for instance to let a refresh fail after one that succeeded.
    bool available = true;
    bool accepts = true;
    bool refreshes = true;
    // One "verb region-name" entry per call, in order of arrival. isAvailable() leaves no entry.
    // Regions in one test need different names for the entries to be told apart.
    std::vector<std::string> calls;
};

class AdvertisementTest : public test::SceneTest {
protected:
    AdvertisementTest() : room(push("room")) {}

    // Puts a new provider at the end of the registry and returns it for scripting. The order of
    // these calls matters, because requests go through the providers in registry order. No test
    // deletes the pointer.
    RecordingProvider* addProvider()
    {
        auto* provider = new RecordingProvider;
        advertisementProviders().emplace_back(provider);
        return provider;
    }

    RegionSprite* addRegion(const std::string& name)
    {
        test::ParsedDocument element(R"(<region right="20" bottom="10"/>)");
        auto* region = new RegionSprite(room, element.get(), nullptr);
        // The name is set by hand because the element has no name attribute, and the provider's
        // entries are built from it.
        region->setName(name);
        room->addSprite(region, nullptr);
        return region;
    }

    static AdProvider* providerOf(Sprite* region)
    {
        // Looks up with find() because indexing the map could insert an entry for a region that
        // has none, which would spoil the checks that the map is empty.
        auto entry = advertisementMap().find(region);
        return entry != advertisementMap().end() ? entry->second : nullptr;
    }

    SpriteContainer* room;
};

TEST_F(AdvertisementTest, WithoutProvidersNoRequestSucceedsAndTheRegistryStaysEmpty)
{
    RegionSprite* banner = addRegion("banner");
    EXPECT_FALSE(showAd(banner));
    EXPECT_FALSE(refreshOrShowAd(banner));
    // With no provider and no entry for the region, each of these calls has to do nothing, and
    // none may leave an entry behind in the map.
    removeAd(banner);
    setAdShown(banner, true);
    updateAds();
    removeAllAds();
    EXPECT_TRUE(advertisementMap().empty());
}

TEST_F(AdvertisementTest, ARegionGetsTheFirstFreeProviderThatIsAvailableAndTakesIt)
{
    RecordingProvider* away = addProvider();
    away->available = false;
    RecordingProvider* refusing = addProvider();
    refusing->accepts = false;
    RecordingProvider* first = addProvider();
    RecordingProvider* second = addProvider();
    RegionSprite* top = addRegion("top");
    RegionSprite* side = addRegion("side");
    RegionSprite* foot = addRegion("foot");

    // For "top" the search passes the unavailable provider, is refused by the next and ends at
    // first. For "side" first is in use, so second takes it. For "foot" both are in use and the
    // request fails.
    EXPECT_TRUE(showAd(top));
    EXPECT_TRUE(showAd(side));
    EXPECT_FALSE(showAd(foot)) << "every provider is away, refuses or is in use";
    EXPECT_EQ(providerOf(top), first);
    EXPECT_EQ(providerOf(side), second);
    EXPECT_EQ(providerOf(foot), nullptr);
    EXPECT_TRUE(away->calls.empty()) << "an unavailable provider is not asked";
    // A refusal does not mark a provider as in use, so the refusing one is asked again for every
    // region.
    EXPECT_EQ(refusing->calls, (std::vector<std::string>{"attach top", "attach side", "attach foot"}));
    EXPECT_TRUE(first->inUse);
    EXPECT_TRUE(second->inUse);
}

TEST_F(AdvertisementTest, APressedRegionReportsPressAndReleaseOnceEach)
{
    RecordingProvider* provider = addProvider();
    RegionSprite* banner = addRegion("banner");
    ASSERT_TRUE(showAd(banner));
    // Drops the "attach banner" entry, so that the comparison below starts with the first press.
    provider->calls.clear();

    // Two pointers press it; only the first press and the last release count.
    banner->pressStart(IntPoint{}, room);
    // The second press brings the count to two. The first pressEnd() leaves one pointer down and
    // reports nothing, the second reports "hidden". The hover calls in between add no entry.
    banner->pressStart(IntPoint{}, room);
    banner->hoverEnter();
    banner->pressEnd();
    banner->pressEnd();
    banner->hoverLeave();
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"shown banner", "hidden banner"}));

    RegionSprite* plain = addRegion("plain");
    plain->pressStart(IntPoint{}, room);
    plain->pressEnd();
    EXPECT_EQ(provider->calls.size(), 2u) << "a region without an advertisement tells nobody";
    EXPECT_FALSE(plain->pressedShown);
}

TEST_F(AdvertisementTest, ARefreshKeepsTheAdvertisementElseItIsReplaced)
{
    RecordingProvider* first = addProvider();
    RecordingProvider* second = addProvider();
    RegionSprite* banner = addRegion("banner");
    ASSERT_TRUE(showAd(banner));
    // A refresh that succeeds leaves the pairing as it is, although second is free and available.
    EXPECT_TRUE(refreshOrShowAd(banner));
    EXPECT_EQ(providerOf(banner), first);

    // Both flags are needed. If first only failed its refresh but stayed available, it could be
    // chosen again, since it stands before second in the registry.
    first->refreshes = false;
    first->available = false;
    EXPECT_TRUE(refreshOrShowAd(banner));
    EXPECT_EQ(providerOf(banner), second);
    EXPECT_FALSE(first->inUse);
    // The first refresh succeeded and the second failed, which led to the release. There is no
    // second "attach banner", because an unavailable provider is not asked.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"attach banner", "refresh banner", "refresh banner",
                                                      "release banner"}));
    second->refreshes = false;
    second->available = false;
    // The old advertisement goes even when no replacement is found, so the region ends with no
    // provider at all.
    EXPECT_FALSE(refreshOrShowAd(banner)) << "no provider left";
    EXPECT_EQ(providerOf(banner), nullptr);
}

TEST_F(AdvertisementTest, RemovingAnAdvertisementReleasesItsProviderAndDetachesItsRecords)
{
    RecordingProvider* provider = addProvider();
    RegionSprite* banner = addRegion("banner");
    // This record shares the text "ad" with the provider's record but is of another kind. It is
    // pushed first, so it stands at index 0 both before and after the removal.
    banner->pushAttached(test::foreignRecord("ad"));
    ASSERT_TRUE(showAd(banner));
    ASSERT_EQ(banner->attached.size(), 2u);

    removeAd(banner);
    EXPECT_FALSE(provider->inUse);
    EXPECT_EQ(provider->calls.back(), "release banner");
    ASSERT_EQ(banner->attached.size(), 1u) << "only the advertisement's record goes";
    EXPECT_NE(banner->attached[0]->typeId, advertisementAttachmentType());
    // Neither call may reach the provider now. The last entry would otherwise become "shown
    // banner" or "update banner".
    setAdShown(banner, true);
    updateAds();
    EXPECT_EQ(provider->calls.back(), "release banner") << "the region no longer has an advertisement";
    EXPECT_TRUE(showAd(banner)) << "the provider is free again";
}

TEST_F(AdvertisementTest, EveryTickUpdatesEachAdvertisementAndExitReleasesThemAll)
{
    RecordingProvider* first = addProvider();
    RecordingProvider* second = addProvider();
    // The registry order pairs region "a" with first and region "b" with second, which the
    // expected entries below rely on.
    ASSERT_TRUE(showAd(addRegion("a")));
    ASSERT_TRUE(showAd(addRegion("b")));
    updateAds();
    updateAds();
    EXPECT_EQ(first->calls, (std::vector<std::string>{"attach a", "update a", "update a"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"attach b", "update b", "update b"}));

    removeAllAds();
    EXPECT_TRUE(advertisementMap().empty());
    EXPECT_FALSE(first->inUse);
    EXPECT_FALSE(second->inUse);
    EXPECT_EQ(first->calls.back(), "release a");
    EXPECT_EQ(second->calls.back(), "release b");
    updateAds();
    // The four entries are one attach, two updates and one release. An update after removeAllAds()
    // would make a fifth.
    EXPECT_EQ(first->calls.size(), 4u);
}

TEST_F(AdvertisementTest, ARegionThatIsDestroyedLosesItsAdvertisement)
{
    // Only this test connects the startup hooks. They are in place before the region is destroyed,
    // and are disconnected at the end so that they do not stay connected for later tests.
    connectStartupHooks();
    RecordingProvider* provider = addProvider();
    RegionSprite* banner = addRegion("banner");
    ASSERT_TRUE(showAd(banner));
    // Taking the region out of the room does not destroy it, so the delete that follows is the
    // test's to do. Deleting it first would leave the room with a dangling pointer.
    room->removeSprite(banner);
    delete banner;
    EXPECT_TRUE(advertisementMap().empty());
    EXPECT_EQ(provider->calls.back(), "release banner");
    EXPECT_FALSE(provider->inUse);
    updateAds();
    EXPECT_EQ(provider->calls.back(), "release banner") << "nothing reaches the destroyed region";
    disconnectStartupHooks();
}

} // namespace
} // namespace kesto
