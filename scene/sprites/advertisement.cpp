/*
 * Pairs advertisement providers with region sprites and tracks the pairs in one map shared by the
 * process. A provider's inUse flag and its map entry are set together in showAd and cleared
 * together in removeAd or removeAllAds, so a change to one needs the other. updateAds drives the
 * providers found in the map, and the sprite destruction hook ends in removeAd.
 */
#include "scene/sprites/advertisement.h"

#include "core/startup_hooks.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "script/scene_events.h"

#include <utility>

namespace kesto {

std::vector<std::unique_ptr<AdProvider>>& advertisementProviders()
{
    static std::vector<std::unique_ptr<AdProvider>> providers;
    return providers;
}

std::map<Sprite*, AdProvider*>& advertisementMap()
{
    static std::map<Sprite*, AdProvider*> map;
    return map;
}

int advertisementAttachmentType()
{
    // Drawn from the shared counter on the first call, so its value depends on which kinds took
    // ids earlier.
    static const int typeId = newAttachmentTypeId();
    return typeId;
}

bool showAd(Sprite* region)
{
    for (const std::unique_ptr<AdProvider>& provider : advertisementProviders()) {
        // The order matters: attach commits the provider, so it runs only on one that is free and
        // available.
        if (provider->inUse || !provider->isAvailable() || !provider->attach(region))
            continue;
        provider->inUse = true;
        advertisementMap()[region] = provider.get();
        return true;
    }
    return false;
}

bool refreshOrShowAd(Sprite* region)
{
    auto entry = advertisementMap().find(region);
    if (entry == advertisementMap().end())
        return false;
    if (entry->second->refresh(region))
        return true;
    // Removal frees the provider before the new search, so the same one may be chosen again.
    removeAd(region);
    return showAd(region);
}

void removeAd(Sprite* region)
{
    auto entry = advertisementMap().find(region);
    if (entry == advertisementMap().end())
        return;
    AdProvider* provider = entry->second;
    // The entry goes with the advertisement: a region that is destroyed must
    // not be updated afterwards.
    advertisementMap().erase(entry);
    provider->inUse = false;
    provider->release(region);
    // A copy, because detaching takes records out of the list being walked.
    std::vector<AttachedObject*> records = region->attached;
    for (AttachedObject* record : records)
        if (record->typeId == advertisementAttachmentType())
            region->detach(record);
}

void setAdShown(Sprite* region, bool shown)
{
    auto entry = advertisementMap().find(region);
    if (entry != advertisementMap().end())
        entry->second->setShown(region, shown);
}

void updateAds()
{
    // A provider's update may remove advertisements.
    std::map<Sprite*, AdProvider*> shown = advertisementMap();
    for (auto [region, provider] : shown) {
        auto entry = advertisementMap().find(region);
        // A pair from the copy is skipped when an earlier update removed the region or gave it
        // another provider.
        if (entry != advertisementMap().end() && entry->second == provider)
            provider->update(region);
    }
}

void removeAllAds()
{
    std::map<Sprite*, AdProvider*> shown = std::move(advertisementMap());
    // A moved-from map has no guaranteed content, so it is emptied explicitly before release runs.
    advertisementMap().clear();
    for (auto [region, provider] : shown) {
        provider->inUse = false;
        provider->release(region);
    }
}

void connectAdvertisementHooks()
{
    connectForProcess<EventDestroyingSpriteArgListType>(
        [](const EventDestroyingSpriteArgListType& args) { removeAd(args.sprite); });
}

} // namespace kesto
