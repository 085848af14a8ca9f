#pragma once
#include <any>
#include <functional>
#include <string>

namespace qm {

// One ad network's full-screen ads, as its client library offers them: started
// with the application's credentials, an ad loaded (cached) for a named
// placement, asked whether it is ready, and shown over a screen. What happens
// to the ads comes back through the listener on the main thread.
class InterstitialAdNetwork {
public:
    // The application's credentials with the network (either may be empty) and its test-ads switch.
    struct Session {
        std::string appId;
        std::string signature;
        bool testMode = false;
    };
    // Any callback may be empty. shouldDisplay is asked just before a loaded ad
    // goes on screen (empty: yes).
    struct Listener {
        std::function<void(const std::string& placement)> loaded;
        std::function<void(const std::string& placement, const std::string& reason)> failed;
        std::function<bool(const std::string& placement)> shouldDisplay;
        std::function<void(const std::string& placement)> shown;
        std::function<void(const std::string& placement)> clicked;
        std::function<void(const std::string& placement)> closed;
    };

    virtual ~InterstitialAdNetwork() = default;

    virtual void start(const Session& session) = 0;
    // Replaces the listener (one per network).
    virtual void setListener(Listener listener) = 0;
    // Starts loading an ad for the placement unless one is loaded or loading.
    virtual void cache(const std::string& placement) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    // Shows the placement's loaded ad over the screen (the game's own screen
    // object, opaque here; empty: over the key window). False when none is
    // loaded, the listener refused it or nothing can present it.
    virtual bool show(const std::string& placement, const std::any& screen) = 0;
};

}  // namespace qm
