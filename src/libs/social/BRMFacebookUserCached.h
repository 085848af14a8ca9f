#pragma once
#include <optional>

#include "libs/social/BRMFacebookCacheProtocol.h"
#include "libs/social/BRMFacebookUser.h"

namespace qm {

// A user as the social cache keeps it, with the times of its row (seconds since
// 1970; none when the stored text does not read as a date).
class BRMFacebookUserCached : public BRMFacebookUser, public BRMFacebookCacheProtocol {
public:
    BRMFacebookUserCached(std::string profileId, std::string name, std::optional<double> createdAt,
                          std::optional<double> updatedAt)
        : BRMFacebookUser(std::move(profileId), std::move(name)), createdAt_(createdAt), updatedAt_(updatedAt) {}

    const std::optional<double>& createdAt() const { return createdAt_; }
    const std::optional<double>& updatedAt() const { return updatedAt_; }
    BRMFacebookCacheState getCacheStatedBasedOnExpireTimeAndRenewTime(double expireTime, double renewTime) const override {
        return stateOf(updatedAt_, expireTime, renewTime);
    }

private:
    std::optional<double> createdAt_;
    std::optional<double> updatedAt_;
};

}  // namespace qm
