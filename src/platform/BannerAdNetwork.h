#pragma once
#include <functional>
#include <string>

namespace qm {

// One ad network's banners for one ad unit: a request fills the slot or fails;
// a click on the banner is reported (the network opens its page itself).
class BannerAdNetwork {
public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const std::string& reason)> failed;
        std::function<void()> clicked;
    };

    virtual ~BannerAdNetwork() = default;

    virtual void setListener(Listener listener) = 0;
    virtual void load(const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
};

}  // namespace qm
