#include "libs/ads/Campaign.h"

#include "ui/ImageAsset.h"

namespace qm {

Campaign::Campaign(std::string campaignId, std::string appId, std::string imageURL, float relevance, int32_t count)
    : campaignId_(std::move(campaignId)),
      appId_(std::move(appId)),
      imageURL_(std::move(imageURL)),
      relevance_(relevance),
      timesToShow_(count == 0 ? kUnlimited : count) {}

}  // namespace qm
