#include "platform/headless/ScriptedInterstitials.h"

namespace qm {

void ScriptedInterstitials::start(const Session& session) {
    requests_.push_back("start:" + session.appId + ":" + session.signature + ":" + (session.testMode ? "1" : "0"));
}

void ScriptedInterstitials::cache(const std::string& placement) {
    requests_.push_back("cache:" + placement);
    if (fillsAtOnce_ && !ready_.count(placement)) deliverLoaded(placement);
}

bool ScriptedInterstitials::show(const std::string& placement, const std::any& screen) {
    requests_.push_back("show:" + placement);
    if (!ready_.count(placement)) return false;
    Listener listener = listener_;
    if (listener.shouldDisplay && !listener.shouldDisplay(placement)) return false;
    ready_.erase(placement);
    lastScreen_ = screen;
    ++shown_;
    if (listener.shown) listener.shown(placement);
    return true;
}

void ScriptedInterstitials::deliverLoaded(const std::string& placement) {
    ready_.insert(placement);
    if (auto loaded = listener_.loaded) loaded(placement);
}

void ScriptedInterstitials::deliverFailed(const std::string& placement) {
    ready_.erase(placement);
    if (auto failed = listener_.failed) failed(placement, "scripted failure");
}

void ScriptedInterstitials::deliverClicked(const std::string& placement) {
    if (auto clicked = listener_.clicked) clicked(placement);
}

void ScriptedInterstitials::deliverClosed(const std::string& placement) {
    if (auto closed = listener_.closed) closed(placement);
}

}  // namespace qm
