#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/RunLoop.h"
#include "platform/InterstitialAdNetwork.h"

namespace qm {

// The house network's full-screen ads for one provider name: a load takes a
// fixed delay and fills with a set probability (drawn from the shared seeded
// Random); a loaded ad is shown by the presenter the game hands in (the
// game's own placeholder screen), whose picture opens the game's store page.
class HouseInterstitials : public InterstitialAdNetwork, public std::enable_shared_from_this<HouseInterstitials> {
public:
    // What the presenter puts on screen; it calls clicked when the picture is
    // touched and closed when the player closes it (later calls are ignored).
    struct Presentation {
        std::string provider;
        std::string placement;
        std::any screen;
        std::function<void()> clicked;
        std::function<void()> closed;
    };
    // Puts the ad on screen; false when it could not.
    using Presenter = std::function<bool(const Presentation& presentation)>;

    HouseInterstitials(std::string provider, double fill, double loadDelay, std::string clickUrl);
    ~HouseInterstitials() override;

    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    void start(const Session& session) override;
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void cache(const std::string& placement) override;
    bool isReady(const std::string& placement) const override { return ready_.count(placement) > 0; }
    bool show(const std::string& placement, const std::any& screen) override;

    const std::string& provider() const { return provider_; }
    double fill() const { return fill_; }
    double loadDelay() const { return loadDelay_; }
    bool isLoading(const std::string& placement) const { return loading_.count(placement) > 0; }

private:
    void finishLoading(const std::string& placement);
    void clicked(const std::string& placement);

    std::string provider_;
    double fill_;
    double loadDelay_;
    std::string clickUrl_;
    Presenter presenter_;
    Listener listener_;
    std::set<std::string> ready_;
    std::map<std::string, TimerId> loading_;
};

}  // namespace qm
