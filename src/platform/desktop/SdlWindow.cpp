#include "platform/desktop/SdlWindow.h"

#include <algorithm>

#include <SDL.h>
#include <GLES/gl.h>

#include "core/Log.h"

namespace qm {

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string* error) {
    auto fail = [&](const std::string& message) -> std::unique_ptr<SdlWindow> {
        if (error) *error = message;
        return nullptr;
    };
    // The game installs its own signal handlers; a lifted finger must not also be a mouse click.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("video: ") + SDL_GetError());
    // The context asked for is known before the GL driver loads: on X11 that load
    // picks EGL for OpenGL ES 1.x, which GLX cannot make.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL video and the GL driver stay loaded for the rest of the process (one
    // extra reference): unloading the driver loses its own bookkeeping, and a
    // later window would only load it again.
    static bool driverHeld = false;
    if (!driverHeld) driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;

    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->offscreen_ = options.offscreen || SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;

    // A tablet's retina screen is larger than most monitors: shrink the window to
    // fit, keeping its shape; the game draws in points and scales.
    int width = options.width, height = options.height;
    SDL_Rect usable;
    if (!w->offscreen_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (width > usable.w || height > usable.h)) {
        double fit = std::min(double(usable.w) / width, double(usable.h) / height) * 0.95;
        width = int(width * fit);
        height = int(height * fit);
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (w->offscreen_) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
    if (!w->window_) return fail(std::string("window: ") + SDL_GetError());
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail(std::string("OpenGL ES 1.1 context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(w->window_, w->context_) != 0) return fail(std::string("make current: ") + SDL_GetError());

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    w->glVersion_ = version ? version : "";
    if (w->glVersion_.rfind("OpenGL ES-CM 1.", 0) != 0 && w->glVersion_.rfind("OpenGL ES-CL 1.", 0) != 0)
        return fail("no OpenGL ES 1.1 context (got \"" + w->glVersion_ + "\")");

    w->vsync_ = options.vsync && !w->offscreen_ && SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(w->window_, &mode) == 0 && mode.refresh_rate > 0) w->refreshRate_ = mode.refresh_rate;

    int dw = 0, dh = 0;
    w->drawableSize(&dw, &dh);
    QM_LOG_INFO("window: %s, %dx%d pixels, %s on %s, vsync %s", SDL_GetCurrentVideoDriver(), dw, dh,
                w->glVersion_.c_str(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                w->vsync_ ? "on" : "off");
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) {
        if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::makeCurrent() {
    if (SDL_GL_GetCurrentContext() == context_) return true;
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

void SdlWindow::clearCurrent() {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

void* SdlWindow::procAddress(const char* name) const { return SDL_GL_GetProcAddress(name); }

void SdlWindow::drawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(window_, width, height); }

void SdlWindow::windowSize(int* width, int* height) const { SDL_GetWindowSize(window_, width, height); }

uint32_t SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

}  // namespace qm
