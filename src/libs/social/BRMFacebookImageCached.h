#pragma once
#include <memory>
#include <optional>

#include "libs/social/BRMFacebookCacheProtocol.h"
#include "platform/Graphics.h"

namespace qm {

// A square picture as the social cache keeps it: the decoded pixels, with the
// times of its row (seconds since 1970; none when unreadable).
class BRMFacebookImageCached : public Image, public BRMFacebookCacheProtocol {
public:
    // None for a picture without pixels.
    static std::shared_ptr<const BRMFacebookImageCached> make(Image image, std::optional<double> createdAt,
                                                              std::optional<double> updatedAt) {
        if (image.empty()) return nullptr;
        auto cached = std::make_shared<BRMFacebookImageCached>();
        static_cast<Image&>(*cached) = std::move(image);
        cached->createdAt_ = createdAt;
        cached->updatedAt_ = updatedAt;
        return cached;
    }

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
