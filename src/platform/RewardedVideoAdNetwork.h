#pragma once
#include <any>
#include <functional>
#include <string>

namespace qm {

// One ad network's rewarded videos: loaded, asked whether one is ready, shown;
// the listener hears whether the video was watched to its end and how it closed.
class RewardedVideoAdNetwork {
public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string& reason)> failed;
        std::function<void()> shown;
        std::function<void()> completed;            // watched to the end: the reward is earned
        std::function<void(bool clicked)> closed;   // clicked: the player went through to the ad
    };

    virtual ~RewardedVideoAdNetwork() = default;

    virtual void start(const std::string& appId, const std::string& signature) = 0;
    virtual void setListener(Listener listener) = 0;
    virtual void load() = 0;
    virtual bool isReady() const = 0;
    virtual bool show(const std::any& screen) = 0;
};

}  // namespace qm
