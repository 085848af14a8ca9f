#pragma once

namespace qm {

class ViewController;

// One rewarded-video network as the rewarded-video layer uses it.
class AdsControllerRewardedVideoProtocol {
public:
    virtual ~AdsControllerRewardedVideoProtocol() = default;
    // Connects to the network.
    virtual void startSession() = 0;
    virtual void loadVideo() = 0;
    // True when a video is being shown.
    virtual bool showVideoOnTopOfController(ViewController* viewController) = 0;
    virtual bool isVideoAvailable() = 0;
    // The application is about to end.
    virtual void willTerminate() {}
};

}  // namespace qm
