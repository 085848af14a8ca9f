/*
 * Polls SDL's event queue and turns what it finds into touches, key input and lifecycle events.
 * Each event is offered to the input hook first, and handle() sorts those the hook leaves. Pointer
 * positions are scaled from window units to the game's points before PointerTouches sees them. Two
 * flags, active_ and background_, remember the last lifecycle state, so overlapping window events
 * do not announce the same change twice.
 */
#include "platform/desktop/SdlApp.h"

#include <SDL.h>

#include "core/Log.h"
#include "platform/KeyboardInput.h"
#include "platform/TouchInput.h"
#include "platform/desktop/PointerTouches.h"
#include "platform/desktop/SdlWindow.h"

namespace qm {

SdlApp::SdlApp(std::shared_ptr<SdlWindow> window, std::shared_ptr<TouchInput> touch, Size sizeInPoints)
    : window_(std::move(window)), pointers_(std::make_unique<PointerTouches>(std::move(touch))), size_(sizeInPoints) {}

SdlApp::~SdlApp() {
    // The listener captures this, and the shared keyboard may outlive the app.
    if (keyboard_) keyboard_->setActivationListener(nullptr);
}

void SdlApp::setKeyboard(std::shared_ptr<KeyboardInput> keyboard) {
    // The old keyboard must let go of this app before it is replaced, or it would go on switching
    // text input.
    if (keyboard_) keyboard_->setActivationListener(nullptr);
    keyboard_ = std::move(keyboard);
    if (!keyboard_) return;
    // SDL starts with text input on; it is wanted only while a text field is edited.
    keyboard_->setActivationListener([this](bool active) {
        if (active) SDL_StartTextInput();
        else SDL_StopTextInput();
        // Looked up when the call comes, so the typing listener may be set before or after the
        // keyboard.
        if (typingListener_) typingListener_(active);
    });
}

void SdlApp::handleKey(const SDL_Event& e) {
    if (!keyboard_) return;
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        // Q and E hold the duel's move buttons; a release always goes through, so a key let go
        // while a text field opened never leaves the player walking.
        const SDL_Scancode code = e.key.keysym.scancode;
        // Scancodes name the key's place on the keyboard, so the pair stays side by side on any
        // layout.
        if (code == SDL_SCANCODE_Q || code == SDL_SCANCODE_E) {
            const bool down = e.type == SDL_KEYDOWN;
            // A press counts once, without its repeats, and not while text is being edited.
            if (!down || (!e.key.repeat && !keyboard_->isTextInputActive()))
                keyboard_->deliverHoldKey(code == SDL_SCANCODE_Q ? HoldKey::MoveLeft : HoldKey::MoveRight, down);
            // A press falls through instead, but these letters match no edit key below; their text
            // arrives as SDL_TEXTINPUT.
            if (!down) return;
        }
        // Edit keys act on the press, repeats included, so a held Backspace is delivered again and
        // again.
        if (e.type == SDL_KEYUP) return;
    }
    // Must come before the switch: SDL_Event is a union, and a text event has no valid key fields.
    if (e.type == SDL_TEXTINPUT) {
        keyboard_->deliver({e.text.text, std::nullopt});
        return;
    }
    EditKey key;
    switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE: key = EditKey::Backspace; break;
        case SDLK_DELETE: key = EditKey::Delete; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = EditKey::Return; break;
        case SDLK_ESCAPE: key = EditKey::Escape; break;
        case SDLK_LEFT: key = EditKey::Left; break;
        case SDLK_RIGHT: key = EditKey::Right; break;
        case SDLK_HOME: key = EditKey::Home; break;
        case SDLK_END: key = EditKey::End; break;
        case SDLK_TAB: key = EditKey::Tab; break;
        default: return;
    }
    keyboard_->deliver({{}, key});
}

bool SdlApp::pumpEvents() {
    SDL_Event event;
    // The queue is emptied in one call; an event the hook claims skips handle().
    while (SDL_PollEvent(&event))
        if (!inputHook_ || !inputHook_(event)) handle(event);
    if (afterEvents_) afterEvents_();
    // The base class pumps first, so its work is done even on the pass that finds the window
    // closed.
    return HeadlessApp::pumpEvents() && !window_->isClosed();
}

Point SdlApp::toPoints(int x, int y) const {
    int w = 0, h = 0;
    window_->windowSize(&w, &h);
    // Without a usable window size the position passes unscaled, which avoids a division by zero.
    // Otherwise, with a game 480 points wide in a window 960 wide, x = 300 becomes 150.
    if (w <= 0 || h <= 0) return {float(x), float(y)};
    return {float(x) * size_.width / float(w), float(y) * size_.height / float(h)};
}

Point SdlApp::mousePoint(int x, int y) const {
    if (pointerHeld_) return {size_.width / 2, size_.height / 2};
    return toPoints(x, y);
}

void SdlApp::handle(const SDL_Event& e) {
    // SDL counts milliseconds: 2500 becomes 2.5 seconds.
    const double seconds = double(e.common.timestamp) / 1000.0;
    switch (e.type) {
        case SDL_QUIT:
            window_->markClosed();
            requestQuit();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e);
            break;
        case SDL_APP_LOWMEMORY:
            send(AppEvent::MemoryWarning);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. They are
            // skipped here and below, because the finger events already report the same contact.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointers_->mouseDown(mousePoint(e.button.x, e.button.y), seconds, e.button.clicks);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && !pointerHeld_)
                pointers_->mouseMoved(toPoints(e.motion.x, e.motion.y), seconds);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointers_->mouseUp(mousePoint(e.button.x, e.button.y), seconds);
            break;
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // With a flipped direction SDL reports the opposite sign, so y = -1 is turned back
            // into 1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            pointers_->wheel({mousePoint(x, y), flip * float(e.wheel.x), flip * float(e.wheel.y)});
            break;
        }
        // A finger at x = 0.25 in a game 480 points wide lands at 120, whatever the window's size.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come normalised to the window.
            Point p{e.tfinger.x * size_.width, e.tfinger.y * size_.height};
            if (e.type == SDL_FINGERDOWN) pointers_->fingerDown(e.tfinger.fingerId, p, seconds);
            else if (e.type == SDL_FINGERMOTION) pointers_->fingerMoved(e.tfinger.fingerId, p, seconds);
            else pointers_->fingerUp(e.tfinger.fingerId, p, seconds);
            break;
        }
        default:
            break;
    }
}

void SdlApp::handleWindowEvent(const SDL_Event& e) {
    const double seconds = double(e.common.timestamp) / 1000.0;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Touches are cancelled even when the app is already inactive, since their releases
            // may go to another window.
            pointers_->cancelAll(seconds);
            if (active_) {
                active_ = false;
                send(AppEvent::WillResignActive);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // A window can be minimised or hidden before it loses focus, so resigning is sent here
            // if it has not been, ahead of entering the background. Focus lost and then minimised
            // gives WillResignActive once, then DidEnterBackground.
            if (active_) {
                active_ = false;
                send(AppEvent::WillResignActive);
            }
            if (!background_) {
                background_ = true;
                send(AppEvent::DidEnterBackground);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // Being visible again does not make the app active; BecameActive waits for the focus.
            if (background_) {
                background_ = false;
                send(AppEvent::WillEnterForeground);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Focus may arrive before the restore event. The foreground event is sent first in
            // that case, and the later restore finds background_ false and sends nothing.
            if (background_) {
                background_ = false;
                send(AppEvent::WillEnterForeground);
            }
            if (!active_) {
                active_ = true;
                send(AppEvent::BecameActive);
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            window_->markClosed();
            requestQuit();
            break;
        default:
            break;
    }
}

}  // namespace qm
