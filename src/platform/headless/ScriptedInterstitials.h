#pragma once
#include <any>
#include <set>
#include <string>
#include <vector>

#include "platform/InterstitialAdNetwork.h"

namespace qm {

// An ad network for tests: it keeps every request in order ("start:ID:SIGNATURE:TEST",
// "cache:PLACEMENT", "show:PLACEMENT") and delivers the network's callbacks when
// the test says so, whether or not they make sense (a close for an ad never shown).
class ScriptedInterstitials : public InterstitialAdNetwork {
public:
    void start(const Session& session) override;
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void cache(const std::string& placement) override;
    bool isReady(const std::string& placement) const override { return ready_.count(placement) > 0; }
    bool show(const std::string& placement, const std::any& screen) override;

    // Loads finish at once with an ad (or never, until the test delivers them).
    void setFillsAtOnce(bool fills) { fillsAtOnce_ = fills; }

    // The network's callbacks.
    void deliverLoaded(const std::string& placement);
    void deliverFailed(const std::string& placement);
    void deliverClicked(const std::string& placement);
    void deliverClosed(const std::string& placement);

    const std::vector<std::string>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // The screen of the last show that put an ad on screen.
    const std::any& lastScreen() const { return lastScreen_; }
    int shownCount() const { return shown_; }
    bool hasListener() const { return bool(listener_.closed) || bool(listener_.loaded); }

private:
    Listener listener_;
    std::set<std::string> ready_;
    std::vector<std::string> requests_;
    std::any lastScreen_;
    bool fillsAtOnce_ = false;
    int shown_ = 0;
};

}  // namespace qm
