#pragma once
#include <memory>
#include <string>

#include "core/RunLoop.h"
#include "platform/BannerAdNetwork.h"

namespace qm {

// One banner of the house network: a request takes a fixed delay and fills
// with a set probability (the shared seeded Random); a touch opens the game's
// store page and reports the click.
class HouseBanners : public BannerAdNetwork, public std::enable_shared_from_this<HouseBanners> {
public:
    HouseBanners(std::string provider, double fill, double loadDelay, std::string clickUrl);
    ~HouseBanners() override;

    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void load(const std::string& unitId) override;
    bool isLoaded() const override { return loaded_; }
    void touched() override;

    bool isLoading() const { return loading_ != 0; }

private:
    void finishLoading();

    std::string provider_;
    double fill_;
    double loadDelay_;
    std::string clickUrl_;
    Listener listener_;
    bool loaded_ = false;
    TimerId loading_ = 0;
};

}  // namespace qm
