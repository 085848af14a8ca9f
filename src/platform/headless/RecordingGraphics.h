#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/Graphics.h"

namespace qm {

// One call made on the recording backend, with the state a draw used.
struct GraphicsCall {
    enum class Kind {
        MakeCurrent, ClearCurrent,
        CreateFramebuffer, DeleteFramebuffer, BindFramebuffer, Present,
        CreateTexture, DeleteTexture, BindTexture, TextureFiltering,
        Viewport, Clear, MatrixMode, LoadIdentity, Ortho, PushMatrix, PopMatrix,
        Translate, Rotate, Scale, Color, Blend, Scissor, DrawStrip, ReadPixels,
    };
    Kind kind;
    TextureId texture = 0;      // created, deleted or bound; for a draw the bound one
    std::string textureName;    // the name the texture was created with
    std::vector<float> args;    // viewport, ortho, translate, rotate, scale, scissor, filtering, sizes
    std::vector<float> xy;      // draw: two floats per vertex
    std::vector<float> uv;      // draw: empty for an untextured strip
    Color color;                // clear colour, set colour, or the colour a draw used
    BlendMode blend = BlendMode::Opaque;
    MatrixMode matrixMode = MatrixMode::ModelView;
    Framebuffer framebuffer;
};

// Graphics that draws nothing and keeps every call, so a test can assert exactly
// what a frame drew (texture binds by name, matrices, colour, blend, each strip).
class RecordingGraphics : public Graphics {
public:
    using Kind = GraphicsCall::Kind;

    explicit RecordingGraphics(int drawableWidth = 1136, int drawableHeight = 640);

    bool makeCurrent() override;
    void clearCurrent() override;
    Framebuffer createFramebuffer() override;
    void deleteFramebuffer(const Framebuffer& framebuffer) override;
    void bindFramebuffer(const Framebuffer& framebuffer) override;
    bool presentRenderbuffer(const Framebuffer& framebuffer) override;

    TextureId createTexture(const Image& image, const std::string& name) override;
    void deleteTexture(TextureId texture) override;
    void bindTexture(TextureId texture) override;
    TextureId boundTexture() const override { return bound_; }
    void setTextureFiltering(bool linear) override;

    void setViewport(int x, int y, int width, int height) override;
    void clear(Color color) override;

    void matrixMode(MatrixMode mode) override;
    void loadIdentity() override;
    void ortho(float left, float right, float bottom, float top, float nearZ, float farZ) override;
    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;
    void rotate(float degrees, float x, float y, float z) override;
    void scale(float x, float y, float z) override;

    void setColor(Color color) override;
    void setBlend(BlendMode mode) override;
    void setScissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0) override;

    void drawTriangleStrip(std::span<const float> xy, std::span<const float> uv) override;

    Image readPixels(int x, int y, int width, int height) override;
    Image screenshot() override { return {}; }

    // What was recorded since the last clearCalls().
    const std::vector<GraphicsCall>& calls() const { return calls_; }
    std::vector<GraphicsCall> callsOf(Kind kind) const;
    std::vector<GraphicsCall> strips() const { return callsOf(Kind::DrawStrip); }
    void clearCalls();
    // Long runs keep only the calls of the last n presented frames (0: keep everything).
    void setRetainedFrames(int frames) { retainedFrames_ = frames; }

    // The drawable's size in pixels, as a window resize would change it.
    void setDrawableSize(int width, int height);
    std::string textureName(TextureId texture) const;
    size_t liveTextureCount() const { return textures_.size(); }
    bool isCurrent() const { return current_; }
    Color color() const { return color_; }
    BlendMode blend() const { return blend_; }

private:
    GraphicsCall& record(Kind kind);

    std::vector<GraphicsCall> calls_;
    std::vector<size_t> frameStarts_;
    int retainedFrames_ = 0;
    std::map<TextureId, std::string> textures_;
    TextureId nextTexture_ = 1;
    uint32_t nextFramebuffer_ = 1;
    TextureId bound_ = 0;
    Color color_;
    BlendMode blend_ = BlendMode::Opaque;
    MatrixMode matrixMode_ = MatrixMode::ModelView;
    bool current_ = false;
    int drawableWidth_;
    int drawableHeight_;
};

}  // namespace qm
