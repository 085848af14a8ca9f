#pragma once
#include <functional>
#include <string>

namespace qm {

// One banner of an ad network (one banner view's worth): a request for an ad
// unit fills it or fails; a touch on the banner goes to the network, which
// opens its page itself and reports the click. Callbacks come on the main thread.
class BannerAdNetwork {
public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string& reason)> failed;
        std::function<void()> clicked;
    };

    virtual ~BannerAdNetwork() = default;

    virtual void setListener(Listener listener) = 0;
    // A fresh request; an earlier one still loading is dropped.
    virtual void load(const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    // The player touched the banner while it showed an ad.
    virtual void touched() = 0;
};

}  // namespace qm
