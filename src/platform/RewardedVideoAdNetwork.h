#pragma once
#include <any>
#include <functional>
#include <string>

namespace qm {

// One ad network's rewarded videos: started with the application's
// credentials, a video loaded, asked whether one is ready, shown over a screen.
// The listener hears, on the main thread, how the load went and what the
// player did: playback ends once, with the share played and whether the video
// was watched to its end (only then is the reward earned); a click goes
// through to the advertised page; hidden comes last, when the video is gone.
class RewardedVideoAdNetwork {
public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string& reason)> failed;
        std::function<void()> shown;
        std::function<void(double percentPlayed, bool fullyWatched)> ended;
        std::function<void()> clicked;
        std::function<void()> hidden;
    };

    virtual ~RewardedVideoAdNetwork() = default;

    virtual void start(const std::string& appId, const std::string& signature) = 0;
    // Replaces the listener (one per network).
    virtual void setListener(Listener listener) = 0;
    // Starts loading unless a video is loaded or loading.
    virtual void load() = 0;
    virtual bool isReady() const = 0;
    // Shows the loaded video (over the game's screen, opaque here; empty: the
    // key window). False when none is loaded or nothing can present it.
    virtual bool show(const std::any& screen) = 0;
};

}  // namespace qm
