#pragma once
#include <cstdint>
#include <memory>

#include "platform/Graphics.h"

namespace qm {

// The game's drawable: holds the rendering context and the framebuffer whose
// colour storage is the screen. The framebuffer is made lazily at the drawable's
// pixel size and dropped on every layout pass, so a resize rebuilds it.
class EAGLView {
public:
    EAGLView() = default;
    ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    std::shared_ptr<Graphics> context() const { return context_; }
    void setContext(std::shared_ptr<Graphics> context);

    void createFramebuffer();
    void deleteFramebuffer();
    // Makes the context current, creates the framebuffer when needed, binds it and sets the viewport.
    void setFramebuffer();
    bool presentFramebuffer();
    // A layout pass (resize, another screen): takes the screen's scale, drops the framebuffer.
    void layoutSubviews();
    // Only the screen's scale: the first layout keeps the framebuffer made at the drawable's size.
    void takeContentScale();

    int framebufferWidth() const { return framebuffer_.width; }
    int framebufferHeight() const { return framebuffer_.height; }
    uint32_t defaultFramebuffer() const { return framebuffer_.framebuffer; }
    uint32_t colorRenderbuffer() const { return framebuffer_.colorRenderbuffer; }
    float contentScaleFactor() const { return contentScale_; }

private:
    std::shared_ptr<Graphics> context_;
    Framebuffer framebuffer_;
    float contentScale_ = 1;
};

}  // namespace qm
