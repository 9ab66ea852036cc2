#pragma once

#include <map>
#include <memory>
#include <vector>

namespace kesto {

class Sprite;

// A source of advertisements shown in region sprites. A provider serves one
// region at a time: it is in use from an accepted attach until the region's
// advertisement is removed.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual bool isAvailable() = 0;
    // True when the provider takes the region.
    virtual bool attach(Sprite* region) = 0;
    // The region's pressed state: shown while the region is pressed.
    virtual void setShown(Sprite* region, bool shown) = 0;
    // True when the provider could show something new in the region.
    virtual bool refresh(Sprite* region) = 0;
    virtual void release(Sprite* region) = 0;
    // Every tick while it serves the region.
    virtual void update(Sprite* region) = 0;

    bool inUse = false;
};

// The registered providers; owned here and emptied at shutdown. Nothing in
// the engine registers one, so every request to show an advertisement fails.
std::vector<std::unique_ptr<AdProvider>>& advertisementProviders();
// The region of each advertisement shown, and the provider serving it.
std::map<Sprite*, AdProvider*>& advertisementMap();
// The attachment kind of the records a provider hangs on its region; they go
// when the advertisement is removed.
int advertisementAttachmentType();

// Gives the region the first provider that is free, available and takes it;
// false when none does.
bool showAd(Sprite* region);
// False when the region has no advertisement; else the advertisement
// refreshes, or is replaced by a new one when it cannot.
bool refreshOrShowAd(Sprite* region);
// Frees the region's provider and detaches its records from the region.
void removeAd(Sprite* region);
// Tells the region's advertisement, if any, whether the region is pressed.
void setAdShown(Sprite* region, bool shown);
void updateAds();
// Frees every provider and forgets every advertisement (exit, "remove_ad").
void removeAllAds();

// A sprite that is destroyed loses its advertisement.
void connectAdvertisementHooks();

} // namespace kesto
