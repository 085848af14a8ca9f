#include "platform/headless/HeadlessApp.h"

#include <vector>

namespace qm {

int HeadlessApp::addListener(Listener listener) {
    int id = nextId_++;
    listeners_[id] = std::move(listener);
    return id;
}

void HeadlessApp::removeListener(int id) { listeners_.erase(id); }

void HeadlessApp::send(AppEvent event, const std::string& url) {
    if (event == AppEvent::BecameActive) state_ = AppState::Active;
    if (event == AppEvent::WillResignActive || event == AppEvent::WillEnterForeground) state_ = AppState::Inactive;
    if (event == AppEvent::DidEnterBackground) state_ = AppState::Background;
    // Listeners may add or remove listeners while being called: walk a snapshot of
    // the ids and skip any that were removed on the way.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& entry : listeners_) ids.push_back(entry.first);
    for (int id : ids) {
        auto it = listeners_.find(id);
        if (it == listeners_.end()) continue;
        Listener listener = it->second;  // a copy: the listener may remove itself
        listener(event, url);
    }
}

bool HeadlessApp::pumpEvents() { return !quitRequested_; }

void HeadlessApp::requestQuit() { quitRequested_ = true; }

}  // namespace qm
