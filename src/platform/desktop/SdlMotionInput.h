#pragma once
#include <map>
#include <memory>

union SDL_Event;

namespace qm {

class DesktopMotion;
class SdlApp;

// Feeds the desktop tilt from SDL: the right mouse button and T (tilt mode),
// relative mouse motion, arrow keys and WASD, C (recentre the mouse tilt) and
// the left stick of any SDL game controller (the keys only while nothing is typed). The window's event pump hands
// every event to handleEvent; nothing else here reads events. While tilt mode
// is on, the mouse is grabbed in relative mode.
class SdlMotionInput {
public:
    // Puts the tilt input in front of the window's event pump, with the game
    // controllers opened; it lives as long as the app.
    static void install(SdlApp& app, std::shared_ptr<DesktopMotion> motion);

    explicit SdlMotionInput(std::shared_ptr<DesktopMotion> motion);
    ~SdlMotionInput();
    SdlMotionInput(const SdlMotionInput&) = delete;
    SdlMotionInput& operator=(const SdlMotionInput&) = delete;

    // Opens SDL's game-controller support and the controllers already plugged
    // in; false (logged) when SDL has none, and then only mouse and keys tilt.
    bool openControllers();

    // True when the event was tilt input only (the pump need not pass it on).
    // Mouse motion and focus changes are always passed on.
    bool handleEvent(const SDL_Event& event);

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
