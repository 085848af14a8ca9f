#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace qm {

// The SDL2 window and its OpenGL ES 1.1 context. Offscreen (SDL's offscreen
// video driver over EGL) it needs no display server: the same context, no window
// on screen. Only the desktop backends use it; nothing above the platform sees SDL.
class SdlWindow {
public:
    struct Options {
        std::string title = "Quiet Meridian";
        int width = 1136;   // window size in pixels
        int height = 640;
        bool offscreen = false;
        bool resizable = true;
        bool vsync = true;
    };

    // Opens the window and a GL ES-CM 1.1 context; nullptr and an error text when either fails.
    static std::unique_ptr<SdlWindow> open(const Options& options, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool makeCurrent();
    void clearCurrent();
    void swap();
    void* procAddress(const char* name) const;

    void drawableSize(int* width, int* height) const;  // pixels
    void windowSize(int* width, int* height) const;    // window coordinates (mouse positions)
    bool hasVsync() const { return vsync_; }
    double refreshRate() const { return refreshRate_; }
    bool isOffscreen() const { return offscreen_; }
    uint32_t windowId() const;
    std::string glVersion() const { return glVersion_; }

    // Set by the event pump when the user closes the window.
    bool isClosed() const { return closed_; }
    void markClosed() { closed_ = true; }

private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool offscreen_ = false;
    bool closed_ = false;
    double refreshRate_ = 60;
    std::string glVersion_;
};

}  // namespace qm
