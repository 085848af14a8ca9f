#pragma once
#include <string>
#include <vector>

#include "platform/BannerAdNetwork.h"

namespace qm {

// One banner for tests: it keeps the ad units it was asked to load and
// delivers the network's callbacks when the test says so.
class ScriptedBanners : public BannerAdNetwork {
public:
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void load(const std::string& unitId) override { loads_.push_back(unitId); }
    bool isLoaded() const override { return loaded_; }
    void touched() override {
        ++touches_;
        if (loaded_ && listener_.clicked) listener_.clicked();
    }

    void deliverLoaded() {
        loaded_ = true;
        if (auto loaded = listener_.loaded) loaded();
    }
    void deliverFailed() {
        loaded_ = false;
        if (auto failed = listener_.failed) failed("no fill");
    }

    const std::vector<std::string>& loads() const { return loads_; }
    int touches() const { return touches_; }

private:
    Listener listener_;
    bool loaded_ = false;
    int touches_ = 0;
    std::vector<std::string> loads_;
};

}  // namespace qm
