/*
 * Owns the framebuffer that frames are drawn into and ties its life to the rendering context. A
 * frame calls setFramebuffer, draws, then calls presentFramebuffer; a layout pass in between
 * frames drops the framebuffer and the next setFramebuffer builds another.
 */
#include "game/shell/EAGLView.h"

#include "platform/Display.h"
#include "platform/Platform.h"

namespace qm {

EAGLView::~EAGLView() {
    deleteFramebuffer();
    context_.reset();
}

void EAGLView::setContext(std::shared_ptr<Graphics> context) {
    if (context == context_) return;
    // The old framebuffer can be deleted only through the context that made it, so this comes
    // before the swap.
    deleteFramebuffer();
    std::shared_ptr<Graphics> old = std::move(context_);
    context_ = std::move(context);
    if (old) {
        old->clearCurrent();
    } else if (context_) {
        // No context is current after a swap; setFramebuffer makes the new one current again.
        context_->clearCurrent();
    }
}

void EAGLView::createFramebuffer() {
    if (!context_ || framebuffer_.exists()) return;
    context_->makeCurrent();
    framebuffer_ = context_->createFramebuffer();
}

void EAGLView::deleteFramebuffer() {
    if (!context_) return;
    context_->makeCurrent();
    if (framebuffer_.exists()) context_->deleteFramebuffer(framebuffer_);
    framebuffer_ = Framebuffer{};
}

void EAGLView::setFramebuffer() {
    if (!context_) return;
    context_->makeCurrent();
    if (!framebuffer_.exists()) createFramebuffer();
    context_->bindFramebuffer(framebuffer_);
    context_->setViewport(0, 0, framebuffer_.width, framebuffer_.height);
}

bool EAGLView::presentFramebuffer() {
    if (!context_) return false;
    context_->makeCurrent();
    return context_->presentRenderbuffer(framebuffer_);
}

void EAGLView::layoutSubviews() {
    takeContentScale();
    deleteFramebuffer();
}

void EAGLView::takeContentScale() {
    if (Display* display = Platform::shared().display.get()) contentScale_ = display->scale();
}

}  // namespace qm
