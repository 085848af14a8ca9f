#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/RunLoop.h"
#include "platform/RewardedVideoAdNetwork.h"

namespace qm {

// The house network's rewarded videos for one provider name: a load takes a
// fixed delay and fills with a set probability (the shared seeded Random); a
// loaded video is played by the presenter the game hands in, a countdown
// screen. Playback ends fully watched only when the countdown reaches 0;
// closing earlier ends it without. "Learn more" opens the game's store page.
class HouseRewardedVideos : public RewardedVideoAdNetwork, public std::enable_shared_from_this<HouseRewardedVideos> {
public:
    // What the presenter shows: a countdown of `seconds` that started at
    // `startedAt` (the run loop's clock); learnMore and close are the screen's
    // two controls (calls after the close are ignored).
    struct Presentation {
        std::string provider;
        double seconds = 0;
        double startedAt = 0;
        std::any screen;
        std::function<void()> learnMore;
        std::function<void()> close;
    };
    using Presenter = std::function<bool(const Presentation& presentation)>;

    HouseRewardedVideos(std::string provider, double fill, double loadDelay, double seconds, std::string clickUrl);
    ~HouseRewardedVideos() override;

    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    void start(const std::string& appId, const std::string& signature) override;
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void load() override;
    bool isReady() const override { return ready_; }
    bool show(const std::any& screen) override;

    double seconds() const { return seconds_; }
    bool isPlaying() const { return playing_; }

private:
    void finishLoading();
    void countdownEnded();
    void learnMore();
    void close();

    std::string provider_;
    double fill_;
    double loadDelay_;
    double seconds_;
    std::string clickUrl_;
    Presenter presenter_;
    Listener listener_;
    bool ready_ = false;
    TimerId loading_ = 0;
    TimerId countdown_ = 0;
    double startedAt_ = 0;
    bool playing_ = false;   // the countdown runs
    bool onScreen_ = false;  // shown, not yet closed
};

}  // namespace qm
