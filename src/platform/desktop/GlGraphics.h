#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Graphics.h"

namespace qm {

class SdlWindow;

// Graphics on a real OpenGL ES 1.1 context (Mesa's, on its software rasteriser
// where there is no GPU). The game draws into a framebuffer object the size of
// the drawable; presenting copies it to the window and swaps, so the last frame
// can still be read back for a screenshot.
class GlGraphics : public Graphics {
public:
    // nullptr and an error text when the context lacks framebuffer objects.
    static std::unique_ptr<GlGraphics> create(std::shared_ptr<SdlWindow> window, std::string* error = nullptr);
    ~GlGraphics() override;

    bool makeCurrent() override;
    void clearCurrent() override;
    Framebuffer createFramebuffer() override;
    void deleteFramebuffer(const Framebuffer& framebuffer) override;
    void bindFramebuffer(const Framebuffer& framebuffer) override;
    bool presentRenderbuffer(const Framebuffer& framebuffer) override;

    TextureId createTexture(const Image& image, const std::string& name) override;
    bool updateTextureRows(TextureId texture, const Image& image, int firstRow, int rows) override;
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

    // Rows top to bottom; (x, y) is the lower-left corner of the region, as in GL.
    Image readPixels(int x, int y, int width, int height) override;
    Image screenshot() override;

    // The display shows the last frame again on a refresh where the game drew none.
    void presentAgain();
    uint64_t presentCount() const { return presents_; }
    // A headless screenshot run wants the pixels of its last frames only: while skipping, clears,
    // strips and the copy to the window are left out (textures, framebuffers and every piece of
    // state still go to GL, so the frames drawn after it are whole). A frame presented while
    // skipping has no pixels: screenshot() then answers an empty image.
    void setSkippingDrawing(bool skip) { skipping_ = skip; }
    bool skippingDrawing() const { return skipping_; }
    SdlWindow& window() const { return *window_; }

private:
    struct Fbo;
    explicit GlGraphics(std::shared_ptr<SdlWindow> window);
    bool loadEntryPoints();
    void setUpState();
    void copyToWindow(const Framebuffer& framebuffer);

    std::shared_ptr<SdlWindow> window_;
    std::unique_ptr<Fbo> fbo_;
    std::map<uint32_t, Framebuffer> framebuffers_;  // live ones, by framebuffer name
    std::map<TextureId, std::string> textureNames_;
    Framebuffer boundFramebuffer_;
    Framebuffer lastPresented_;
    TextureId bound_ = 0;
    Color color_;
    BlendMode blend_ = BlendMode::Opaque;
    MatrixMode matrixMode_ = MatrixMode::ModelView;
    bool scissor_ = false;
    int viewport_[4] = {0, 0, 0, 0};
    int maxTextureSize_ = 0;
    uint64_t presents_ = 0;
    bool skipping_ = false;
    bool lastPresentSkipped_ = false;
};

}  // namespace qm
