#pragma once
#include <map>
#include <memory>

union SDL_Event;

namespace qm {

class DesktopMotion;
class SdlApp;

// Feeds the desktop tilt from SDL: relative mouse motion, the right mouse button,
// arrow keys and WASD, T (the mouse's mode) and C (level the aim again), the left
// stick of any SDL game controller (the keys only while nothing is typed) and the
// window's focus. The window's event pump hands every event to handleEvent and
// calls pump after them; nothing else here reads events. While the tilt holds the
// pointer, SDL's relative mouse mode hides it and keeps it in the window.
class SdlMotionInput {
public:
    // Puts the tilt input in front of the window's event pump, with the game
    // controllers opened; it lives as long as the app.
    static void install(SdlApp& app, std::shared_ptr<DesktopMotion> motion);

    // With an app, the app's mouse finger follows the held pointer too.
    explicit SdlMotionInput(std::shared_ptr<DesktopMotion> motion, SdlApp* app = nullptr);
    ~SdlMotionInput();
    SdlMotionInput(const SdlMotionInput&) = delete;
    SdlMotionInput& operator=(const SdlMotionInput&) = delete;

    // Opens SDL's game-controller support and the controllers already plugged
    // in; false (logged) when SDL has none, and then only mouse and keys tilt.
    bool openControllers();

    // True when the event was tilt input only (the pump need not pass it on).
    // Mouse motion and focus changes are always passed on.
    bool handleEvent(const SDL_Event& event);

    // After each pump's events: the tilt moves on to now.
    void pump();

    // Pushes what a player's mouse would send onto SDL's event queue (for scripted runs of the
    // window): relative motion in window pixels, or the left button at the window's centre.
    // False without a window.
    static bool pushMouseMotion(int dx, int dy);
    static bool pushLeftButton(bool down);

    // While a text field is edited, letters (WASD, T, C) and the arrows are typing, not tilt.
    void setTyping(bool typing);
    bool isTyping() const { return typing_; }

private:
    void openController(int deviceIndex);

    std::shared_ptr<DesktopMotion> motion_;
    std::map<int, void*> controllers_;  // by SDL joystick instance id
    bool controllerSubsystem_ = false;
    bool typing_ = false;
};

}  // namespace qm
