#pragma once
#include <optional>

#include "core/Clock.h"

namespace qm {

// How an entry of the social cache may be used, by its age against two limits.
enum BRMFacebookCacheState : int {
    BRMFacebookCacheStateNone = 0,     // not stored
    BRMFacebookCacheStateFresh = 1,    // age <= renew: use unchanged
    BRMFacebookCacheStateExpired = 2,  // age > expire (or no readable date): delete, fetch again
    BRMFacebookCacheStateStale = 3,    // renew < age <= expire: use, and refresh behind
};

// An entry of the social cache, aged by the time of its last insert or replace.
class BRMFacebookCacheProtocol {
public:
    virtual ~BRMFacebookCacheProtocol() = default;
    virtual BRMFacebookCacheState getCacheStatedBasedOnExpireTimeAndRenewTime(double expireTime,
                                                                             double renewTime) const = 0;

    // The rule for an entry last written at updatedAt (seconds since 1970), now.
    static BRMFacebookCacheState stateOf(const std::optional<double>& updatedAt, double expireTime, double renewTime) {
        if (!updatedAt) return BRMFacebookCacheStateExpired;
        const double age = Clock::shared().now() - *updatedAt;
        if (age <= renewTime) return BRMFacebookCacheStateFresh;
        if (age <= expireTime) return BRMFacebookCacheStateStale;
        return BRMFacebookCacheStateExpired;
    }
};

}  // namespace qm
