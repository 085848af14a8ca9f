#pragma once
#include <map>

#include "platform/App.h"

namespace qm {

// Lifecycle without a window: events come from send() (the entry point and
// tests); pumping only reports whether a quit was asked for.
class HeadlessApp : public App {
public:
    int addListener(Listener listener) override;
    void removeListener(int id) override;
    void send(AppEvent event, const std::string& url = {}) override;
    bool pumpEvents() override;
    void requestQuit() override;
    AppState applicationState() const override { return state_; }

private:
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
    bool quitRequested_ = false;
    AppState state_ = AppState::Inactive;
};

}  // namespace qm
