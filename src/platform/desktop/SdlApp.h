#pragma once
#include <functional>
#include <memory>

#include "platform/Geometry.h"
#include "platform/headless/HeadlessApp.h"

union SDL_Event;

namespace qm {

class KeyboardInput;
class PointerTouches;
class SdlWindow;
class TouchInput;

// The application lifecycle of the SDL window: focus, minimise, restore and
// close become the app's events; the left mouse button and touch-screen fingers
// become touches in the game's points. Listener bookkeeping is the headless app's.
class SdlApp : public HeadlessApp {
public:
    SdlApp(std::shared_ptr<SdlWindow> window, std::shared_ptr<TouchInput> touch, Size sizeInPoints);
    ~SdlApp() override;

    bool pumpEvents() override;

    // Sees every event first (the desktop tilt); an event it answers true to
    // goes no further.
    using InputHook = std::function<bool(const SDL_Event&)>;
    void setInputHook(InputHook hook) { inputHook_ = std::move(hook); }
    // Runs once a pump, after its events (the desktop tilt moves on to now).
    void setAfterEventsHook(std::function<void()> hook) { afterEvents_ = std::move(hook); }

    // While the pointer is held (hidden, for aiming) the mouse's finger is at the window's
    // centre, under the scope, wherever the hidden pointer is, and motion does not move it.
    void setPointerHeld(bool held) { pointerHeld_ = held; }
    bool isPointerHeld() const { return pointerHeld_; }

    // Typing and edit keys go to the keyboard input; SDL's text input runs only
    // while the toolkit asks for text, and the typing listener (the tilt) hears it.
    void setKeyboard(std::shared_ptr<KeyboardInput> keyboard);
    void setTypingListener(std::function<void(bool typing)> listener) { typingListener_ = std::move(listener); }

private:
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_Event& event);
    Point toPoints(int x, int y) const;
    void handleKey(const SDL_Event& event);

    std::shared_ptr<SdlWindow> window_;
    std::unique_ptr<PointerTouches> pointers_;
    Point mousePoint(int x, int y) const;

    InputHook inputHook_;
    std::function<void()> afterEvents_;
    bool pointerHeld_ = false;
    std::shared_ptr<KeyboardInput> keyboard_;
    std::function<void(bool)> typingListener_;
    Size size_;
    bool active_ = true;
    bool background_ = false;
};

}  // namespace qm
