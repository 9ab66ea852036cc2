/*
 * Keeps one list, created on first use, that owns the advertisement providers.
 */
#include "scene/advertisement.h"

namespace kesto {

std::vector<std::unique_ptr<AdvertisementProvider>>& advertisementProviders()
{
    static std::vector<std::unique_ptr<AdvertisementProvider>> providers;
    return providers;
}

void updateAds() {}

void removeAllAds() {}

} // namespace kesto
