/*
 * Turns graphics calls into entries of calls_, appended by record() and then filled in by the
 * calling method. Beside the list it tracks the bound texture, colour, blend and matrix mode,
 * which draws or matrix calls copy into their entries, so one entry can be read without replaying
 * those before it. Presenting ends a frame and, when a retention limit is set, drops the oldest
 * frames.
 */
#include "platform/headless/RecordingGraphics.h"

namespace qm {

RecordingGraphics::RecordingGraphics(int drawableWidth, int drawableHeight)
    : drawableWidth_(drawableWidth), drawableHeight_(drawableHeight) {}

// The reference points into calls_, so it holds only until the next record() or trim; fill it in
// before recording anything else.
GraphicsCall& RecordingGraphics::record(Kind kind) {
    GraphicsCall& call = calls_.emplace_back();
    call.kind = kind;
    return call;
}

// Both lists go together, as frameStarts_ holds indices into calls_. Textures, the binding and the
// other tracked state stay as they are.
void RecordingGraphics::clearCalls() {
    calls_.clear();
    frameStarts_.clear();
}

bool RecordingGraphics::makeCurrent() {
    current_ = true;
    record(Kind::MakeCurrent);
    return true;
}

void RecordingGraphics::clearCurrent() {
    current_ = false;
    record(Kind::ClearCurrent);
}

Framebuffer RecordingGraphics::createFramebuffer() {
    Framebuffer fb;
    // Both names come from one counter, so they never coincide: the first framebuffer gets 1 and
    // 2, the next 3 and 4.
    fb.framebuffer = nextFramebuffer_++;
    fb.colorRenderbuffer = nextFramebuffer_++;
    fb.width = drawableWidth_;
    fb.height = drawableHeight_;
    record(Kind::CreateFramebuffer).framebuffer = fb;
    return fb;
}

void RecordingGraphics::deleteFramebuffer(const Framebuffer& framebuffer) {
    record(Kind::DeleteFramebuffer).framebuffer = framebuffer;
}

void RecordingGraphics::bindFramebuffer(const Framebuffer& framebuffer) {
    record(Kind::BindFramebuffer).framebuffer = framebuffer;
}

bool RecordingGraphics::presentRenderbuffer(const Framebuffer& framebuffer) {
    record(Kind::Present).framebuffer = framebuffer;
    // The index just past this Present, where the next frame's calls begin.
    frameStarts_.push_back(calls_.size());
    if (retainedFrames_ > 0 && frameStarts_.size() > size_t(retainedFrames_)) {
        // The end of the newest frame to be dropped. With 2 retained and three frames of 10 calls,
        // frameStarts_ is 10, 20, 30 and drop is 10: the first ten calls go, and the remaining
        // starts 20 and 30 are shifted to 10 and 20 to match the shortened list.
        size_t drop = frameStarts_[frameStarts_.size() - 1 - size_t(retainedFrames_)];
        calls_.erase(calls_.begin(), calls_.begin() + long(drop));
        frameStarts_.erase(frameStarts_.begin(), frameStarts_.end() - retainedFrames_);
        for (auto& start : frameStarts_) start -= drop;
    }
    return true;
}

TextureId RecordingGraphics::createTexture(const Image& image, const std::string& name) {
    TextureId id = nextTexture_++;
    textures_[id] = name;
    auto& call = record(Kind::CreateTexture);
    call.texture = id;
    call.textureName = name;
    call.args = {float(image.width), float(image.height)};
    return id;
}

void RecordingGraphics::deleteTexture(TextureId texture) {
    auto& call = record(Kind::DeleteTexture);
    call.texture = texture;
    // The name has to be looked up before the erase below, after which it would come back empty.
    call.textureName = textureName(texture);
    textures_.erase(texture);
    // Deleting the bound texture leaves 0 bound, as in OpenGL.
    if (bound_ == texture) bound_ = 0;
}

void RecordingGraphics::bindTexture(TextureId texture) {
    bound_ = texture;
    auto& call = record(Kind::BindTexture);
    call.texture = texture;
    call.textureName = textureName(texture);
}

void RecordingGraphics::setTextureFiltering(bool linear) {
    record(Kind::TextureFiltering).args = {linear ? 1.0f : 0.0f};
}

void RecordingGraphics::setViewport(int x, int y, int width, int height) {
    record(Kind::Viewport).args = {float(x), float(y), float(width), float(height)};
}

void RecordingGraphics::clear(Color color) {
    record(Kind::Clear).color = color;
}

void RecordingGraphics::matrixMode(MatrixMode mode) {
    matrixMode_ = mode;
    record(Kind::MatrixMode).matrixMode = mode;
}

void RecordingGraphics::loadIdentity() {
    record(Kind::LoadIdentity).matrixMode = matrixMode_;
}

void RecordingGraphics::ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    auto& call = record(Kind::Ortho);
    call.matrixMode = matrixMode_;
    call.args = {left, right, bottom, top, nearZ, farZ};
}

void RecordingGraphics::pushMatrix() {
    record(Kind::PushMatrix).matrixMode = matrixMode_;
}

void RecordingGraphics::popMatrix() {
    record(Kind::PopMatrix).matrixMode = matrixMode_;
}

void RecordingGraphics::translate(float x, float y, float z) {
    auto& call = record(Kind::Translate);
    call.matrixMode = matrixMode_;
    call.args = {x, y, z};
}

void RecordingGraphics::rotate(float degrees, float x, float y, float z) {
    auto& call = record(Kind::Rotate);
    call.matrixMode = matrixMode_;
    call.args = {degrees, x, y, z};
}

void RecordingGraphics::scale(float x, float y, float z) {
    auto& call = record(Kind::Scale);
    call.matrixMode = matrixMode_;
    call.args = {x, y, z};
}

void RecordingGraphics::setColor(Color color) {
    color_ = color;
    record(Kind::Color).color = color;
}

void RecordingGraphics::setBlend(BlendMode mode) {
    blend_ = mode;
    record(Kind::Blend).blend = mode;
}

void RecordingGraphics::setScissor(bool enabled, int x, int y, int width, int height) {
    record(Kind::Scissor).args = {enabled ? 1.0f : 0.0f, float(x), float(y), float(width), float(height)};
}

void RecordingGraphics::drawTriangleStrip(std::span<const float> xy, std::span<const float> uv) {
    auto& call = record(Kind::DrawStrip);
    // A strip without texture coordinates is recorded with texture 0 and no name, even while a
    // texture is bound.
    call.texture = uv.empty() ? 0 : bound_;
    call.textureName = uv.empty() ? std::string() : textureName(bound_);
    // The spans only view the caller's vertices, so the values are copied to outlive the call.
    call.xy.assign(xy.begin(), xy.end());
    call.uv.assign(uv.begin(), uv.end());
    call.color = color_;
    call.blend = blend_;
}

Image RecordingGraphics::readPixels(int x, int y, int width, int height) {
    record(Kind::ReadPixels).args = {float(x), float(y), float(width), float(height)};
    Image image;
    // An empty area gives an empty image, though the call has been recorded by now.
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel, all zero as nothing was drawn. The casts make the product size_t, so a
    // large area does not overflow int.
    image.rgba.assign(size_t(width) * size_t(height) * 4, 0);
    return image;
}

std::vector<GraphicsCall> RecordingGraphics::callsOf(Kind kind) const {
    std::vector<GraphicsCall> out;
    for (const auto& c : calls_)
        if (c.kind == kind) out.push_back(c);
    return out;
}

// Affects only framebuffers created from now on; those handed out earlier keep their size.
void RecordingGraphics::setDrawableSize(int width, int height) {
    drawableWidth_ = width;
    drawableHeight_ = height;
}

std::string RecordingGraphics::textureName(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? std::string() : it->second;
}

}  // namespace qm
