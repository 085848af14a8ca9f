/*
 * Feeds keys, mouse and game controllers into DesktopMotion as tilt input. install() hangs one
 * shared object on the app's three hooks: handleEvent() sees events before the app does, pump()
 * runs after them, and setTyping() follows text editing. In the other direction, DesktopMotion's
 * pointer listener tells the app and SDL when the mouse is held. The two push methods queue
 * made-up mouse events, which then take the same path as real ones.
 */
#include "platform/desktop/SdlMotionInput.h"

#include <SDL.h>

#include "core/Log.h"
#include "platform/desktop/DesktopMotion.h"
#include "platform/desktop/SdlApp.h"

namespace qm {
namespace {

using Key = DesktopMotion::Key;

// Matches by place on the keyboard, so WASD keeps its shape on any layout. For other keys it
// returns false and leaves *key unset.
bool keyFor(SDL_Scancode code, Key* key) {
    switch (code) {
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A: *key = Key::Left; return true;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D: *key = Key::Right; return true;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W: *key = Key::Up; return true;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S: *key = Key::Down; return true;
    case SDL_SCANCODE_T: *key = Key::SwitchMouseMode; return true;
    case SDL_SCANCODE_C: *key = Key::LevelAim; return true;
    default: return false;
    }
}

}  // namespace

void SdlMotionInput::install(SdlApp& app, std::shared_ptr<DesktopMotion> motion) {
    // The three hooks each hold a reference, so the object lives as long as the app keeps one of
    // them. The app itself is passed as a plain pointer, since a shared one would form a cycle.
    auto input = std::make_shared<SdlMotionInput>(std::move(motion), &app);
    input->openControllers();
    app.setInputHook([input](const SDL_Event& event) { return input->handleEvent(event); });
    app.setAfterEventsHook([input] { input->pump(); });
    app.setTypingListener([input](bool typing) { input->setTyping(typing); });
}

SdlMotionInput::SdlMotionInput(std::shared_ptr<DesktopMotion> motion, SdlApp* app) : motion_(std::move(motion)) {
    motion_->setPointerListener([app](bool held) {
        if (app) app->setPointerHeld(held);
        // Only with a video subsystem (a window) can the mouse be held; a driver without a
        // relative mode (offscreen) still sends the motion it is given.
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetRelativeMouseMode(held ? SDL_TRUE : SDL_FALSE) != 0)
            Log::once("tilt:relative", LogLevel::Info, "tilt: the pointer cannot be held here (%s)", SDL_GetError());
    });
}

SdlMotionInput::~SdlMotionInput() {
    // The motion object is shared and may live on, so its listener, which holds the app's pointer,
    // is removed first. Controllers are closed before their subsystem is shut down.
    motion_->setPointerListener(nullptr);
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (controllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlMotionInput::openControllers() {
    // A second call does nothing, so one SDL_QuitSubSystem in the destructor balances the one
    // start.
    if (controllerSubsystem_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        QM_LOG_WARN("tilt: no game controllers (%s); mouse and keys tilt", SDL_GetError());
        return false;
    }
    controllerSubsystem_ = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
    return true;
}

void SdlMotionInput::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // A device index shifts as controllers come and go, while the instance id stays with the
    // connection. Removal events carry the instance id, so the map is keyed by it.
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL also queues an added event for controllers present at startup, so one can be opened
    // twice. SDL counts the opens, and this close gives back the extra one.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[id] = controller;
    QM_LOG_INFO("tilt: game controller \"%s\"", SDL_GameControllerName(controller));
}

void SdlMotionInput::pump() { motion_->pump(); }

bool SdlMotionInput::pushMouseMotion(int dx, int dy) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Window* window = SDL_GetMouseFocus();
    // With the pointer outside the window, the window of the current GL context stands in.
    if (!window) window = SDL_GL_GetCurrentWindow();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.windowID = window ? SDL_GetWindowID(window) : 0;
    e.motion.which = 0;
    // The position stays the pointer's present one; the movement is carried by xrel and yrel,
    // which are what the tilt reads.
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    // SDL returns 1 when the event was queued, 0 when a filter dropped it, and a negative value on
    // error.
    return SDL_PushEvent(&e) == 1;
}

bool SdlMotionInput::pushLeftButton(bool down) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Window* window = SDL_GetMouseFocus();
    if (!window) window = SDL_GL_GetCurrentWindow();
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.timestamp = SDL_GetTicks();
    e.button.windowID = window ? SDL_GetWindowID(window) : 0;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // The click lands in the middle, (480, 320) in a window of 960 by 640, or at (0, 0) when there
    // is no window.
    e.button.x = w / 2;
    e.button.y = h / 2;
    return SDL_PushEvent(&e) == 1;
}

void SdlMotionInput::setTyping(bool typing) {
    if (typing == typing_) return;
    typing_ = typing;
    // Keys held when typing starts would otherwise tilt on.
    if (typing) motion_->releaseAll();
}

bool SdlMotionInput::handleEvent(const SDL_Event& event) {
    DesktopMotion& m = *motion_;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key;
        // While typing, the keys pass on to the app, so letters are not taken for tilting and the
        // arrows reach the text field.
        if (!keyFor(event.key.keysym.scancode, &key) || typing_) return false;
        if (event.type == SDL_KEYUP) {
            m.keyUp(key);
        } else if (!event.key.repeat) {
            m.keyDown(key);
        }
        // Repeats are claimed too, though they change nothing, so that the app does not see a held
        // tilt key as an edit key.
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The left button goes on to the app as a touch; the right one belongs to the tilt, press
        // and release alike.
        if (event.button.button != SDL_BUTTON_RIGHT || event.button.which == SDL_TOUCH_MOUSEID) return false;
        m.tiltButton(event.type == SDL_MOUSEBUTTONDOWN);
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) m.mouseMoved(event.motion.xrel, event.motion.yrel);
        // Motion is shared: the tilt takes the relative movement, and the app still moves the
        // mouse's finger.
        return false;
    case SDL_CONTROLLERAXISMOTION: {
        // Full deflection, 32767, becomes 1.0 and 16384 about 0.5. Other axes are claimed but
        // ignored.
        double value = event.caxis.value / 32767.0;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m.controllerAxis(DesktopMotion::Axis::X, value);
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m.controllerAxis(DesktopMotion::Axis::Y, value);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index; in the removal event below it is an instance id.
        if (controllerSubsystem_) openController(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(event.cdevice.which);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
            // A controller that is gone sends no more axis events, so its last deflection would
            // otherwise stay.
            m.controllerAxis(DesktopMotion::Axis::X, 0);
            m.controllerAxis(DesktopMotion::Axis::Y, 0);
        }
        return true;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m.focusLost();
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) m.focusGained();
        // The app needs the focus events as well, to cancel touches and report its lifecycle.
        return false;
    default:
        return false;
    }
}

}  // namespace qm
