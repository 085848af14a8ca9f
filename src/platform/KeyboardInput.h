#pragma once
#include <functional>

#include "platform/Input.h"

namespace qm {

// Where typed text and edit keys come from: the desktop backend turns SDL's
// text input and keys into TextInputEvents; tests call deliver() themselves.
// The view toolkit says when it wants text (a text field is being edited): the
// desktop then starts SDL's text input and keeps letter and arrow keys from tilting.
class KeyboardInput {
public:
    void setHandler(TextInputHandler handler) { handler_ = std::move(handler); }
    bool hasHandler() const { return bool(handler_); }
    void deliver(const TextInputEvent& event) const {
        if (handler_) handler_(event);
    }

    // Presses and releases of the hold keys (not while text is being typed).
    void setHoldKeyHandler(HoldKeyHandler handler) { holdHandler_ = std::move(handler); }
    void deliverHoldKey(HoldKey key, bool down) const {
        if (holdHandler_) holdHandler_(key, down);
    }

    void setTextInputActive(bool active) {
        if (active == active_) return;
        active_ = active;
        if (activationListener_) activationListener_(active);
    }
    bool isTextInputActive() const { return active_; }
    // The backend hears each change (one listener).
    void setActivationListener(std::function<void(bool active)> listener) {
        activationListener_ = std::move(listener);
        if (activationListener_) activationListener_(active_);
    }

private:
    TextInputHandler handler_;
    HoldKeyHandler holdHandler_;
    std::function<void(bool)> activationListener_;
    bool active_ = false;
};

}  // namespace qm
