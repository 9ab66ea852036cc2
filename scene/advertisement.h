#pragma once

#include <memory>
#include <vector>

namespace kesto {

// A source of advertisements for region sprites.
class AdvertisementProvider {
public:
    virtual ~AdvertisementProvider() = default;
};

// The registered providers; owned here and emptied at shutdown.
std::vector<std::unique_ptr<AdvertisementProvider>>& advertisementProviders();

void updateAds();
void removeAllAds();

} // namespace kesto
