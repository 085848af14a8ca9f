#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/DeviceProfile.h"
#include "platform/Geometry.h"
#include "platform/Platform.h"

namespace qm {

class GlGraphics;

// What the command line asks of the device.
struct BackendOptions {
    bool headless = false;
    std::string device;                // a device profile name; empty: the default phone
    std::string idiom;                 // "phone", "tablet" or empty
    std::optional<Size> windowSize;    // pixels
    bool screenshot = false;           // the last frame is wanted as pixels: headless runs draw with real GL
    std::string peer;                  // HOST:PORT of --peer: the two-player mode without a lobby
    bool dataDirGiven = false;         // headless runs keep their notifications and secrets in that folder
};

// Picks one backend of each platform service at start-up and logs the choice.
// Headless runs also put the shared clock and the main run loop on a virtual clock,
// which the headless display moves one 60 Hz step per refresh.
class Backends {
public:
    struct Choice {
        Platform platform;
        std::string name;          // "headless", "desktop"
        bool virtualTime = false;  // frames step the virtual clock instead of waiting for real time
        // A headless run's offscreen GL, drawing for --screenshot (the same as platform.graphics); else null.
        std::shared_ptr<GlGraphics> offscreenGraphics;
    };
    static Choice create(const BackendOptions& options);

    // The profile the options name: --device, else the default of --idiom.
    static DeviceProfile profileFor(const BackendOptions& options);

private:
    static Choice headless(const BackendOptions& options, const DeviceProfile& profile);
    static std::optional<Choice> desktop(const BackendOptions& options, const DeviceProfile& profile);
};

}  // namespace qm
