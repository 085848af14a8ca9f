#pragma once
#include <any>
#include <string>
#include <vector>

#include "platform/RewardedVideoAdNetwork.h"

namespace qm {

// A rewarded-video network for tests: it keeps every request in order
// ("start:ID", "load", "show") and delivers the network's callbacks when the
// test says so.
class ScriptedRewardedVideos : public RewardedVideoAdNetwork {
public:
    void start(const std::string& appId, const std::string&) override { requests_.push_back("start:" + appId); }
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void load() override { requests_.push_back("load"); }
    bool isReady() const override { return ready_; }
    bool show(const std::any&) override {
        requests_.push_back("show");
        if (!ready_) return false;
        ready_ = false;
        ++shown_;
        return true;
    }

    void deliverLoaded() {
        ready_ = true;
        if (auto loaded = listener_.loaded) loaded();
    }
    void deliverFailed() {
        ready_ = false;
        if (auto failed = listener_.failed) failed("no fill");
    }
    void deliverEnded(double percent, bool fullyWatched) {
        if (auto ended = listener_.ended) ended(percent, fullyWatched);
    }
    void deliverClicked() {
        if (auto clicked = listener_.clicked) clicked();
    }
    void deliverHidden() {
        if (auto hidden = listener_.hidden) hidden();
    }

    const std::vector<std::string>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    int shownCount() const { return shown_; }

private:
    Listener listener_;
    bool ready_ = false;
    int shown_ = 0;
    std::vector<std::string> requests_;
};

}  // namespace qm
