#pragma once

namespace qm {

// Hears that a rewarded video was watched to its end.
class AdsControllerRewardedVideoDelegate {
public:
    virtual ~AdsControllerRewardedVideoDelegate() = default;
    virtual void watchedFullVideo() = 0;
};

}  // namespace qm
