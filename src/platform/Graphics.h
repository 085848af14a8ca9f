#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace qm {

using TextureId = uint32_t;  // 0 is "no texture"

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// How an image's bytes hold its pixels. The 16-bit forms are for upload only
// (a texture half the size in the driver); nothing reads them back, except the
// glyph pages, which keep theirs grey.
enum class PixelFormat {
    Rgba8888,  // four bytes a pixel: R, G, B, A
    Rgb565,    // one 16-bit word a pixel (native order): R 5 bits high, G 6, B 5; opaque
    Rgba4444,  // one 16-bit word a pixel (native order): R 4 bits high, G, B, A 4 bits low
    LuminanceAlpha88,  // two bytes a pixel: grey, then alpha (white text, premultiplied: both the coverage)
};

// Decoded pixels, rows top to bottom, alpha premultiplied; RGBA 8 bits per
// channel unless `format` says otherwise.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    PixelFormat format = PixelFormat::Rgba8888;
    bool empty() const { return width <= 0 || height <= 0; }
    size_t bytesPerPixel() const { return format == PixelFormat::Rgba8888 ? 4 : 2; }
};

enum class BlendMode {
    Opaque,         // no blending
    Premultiplied,  // ONE, ONE_MINUS_SRC_ALPHA (textures are premultiplied)
    Alpha,          // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    Additive,       // SRC_ALPHA, ONE
};

enum class MatrixMode { Projection, ModelView };

// The drawable's framebuffer: a framebuffer object whose colour storage comes
// from the window (or the offscreen surface). Names are 0 when not created.
struct Framebuffer {
    uint32_t framebuffer = 0;
    uint32_t colorRenderbuffer = 0;
    int width = 0;   // pixels
    int height = 0;
    bool exists() const { return framebuffer != 0; }
};

// Fixed-function drawing as the game uses it (OpenGL ES 1.1 style): textures,
// a matrix stack, a current colour and blend, textured triangle strips, scissor.
// The desktop backend is real GL ES 1.1; the recording backend keeps every call.
class Graphics {
public:
    virtual ~Graphics() = default;

    // The rendering context: made current before drawing; cleared when its owner goes.
    virtual bool makeCurrent() = 0;
    virtual void clearCurrent() = 0;

    // Framebuffer of the drawable at its current pixel size; an empty one on failure.
    virtual Framebuffer createFramebuffer() = 0;
    virtual void deleteFramebuffer(const Framebuffer& framebuffer) = 0;
    virtual void bindFramebuffer(const Framebuffer& framebuffer) = 0;
    // Shows the framebuffer's colour storage on screen (waits for vsync where there is one).
    virtual bool presentRenderbuffer(const Framebuffer& framebuffer) = 0;

    virtual TextureId createTexture(const Image& image, const std::string& name) = 0;
    // Puts rows [firstRow, firstRow + rows) of `image` (the texture's own size)
    // into a texture made from it; false when this backend cannot (make it anew).
    virtual bool updateTextureRows(TextureId, const Image&, int /*firstRow*/, int /*rows*/) { return false; }
    virtual void deleteTexture(TextureId texture) = 0;
    virtual void bindTexture(TextureId texture) = 0;
    virtual TextureId boundTexture() const = 0;
    virtual void setTextureFiltering(bool linear) = 0;

    virtual void setViewport(int x, int y, int width, int height) = 0;
    virtual void clear(Color color) = 0;

    virtual void matrixMode(MatrixMode mode) = 0;
    virtual void loadIdentity() = 0;
    virtual void ortho(float left, float right, float bottom, float top, float nearZ, float farZ) = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void rotate(float degrees, float x, float y, float z) = 0;
    virtual void scale(float x, float y, float z) = 0;

    virtual void setColor(Color color) = 0;
    virtual void setBlend(BlendMode mode) = 0;
    virtual void setScissor(bool enabled, int x = 0, int y = 0, int width = 0, int height = 0) = 0;

    // xy and uv hold two floats per vertex; uv may be empty for untextured strips.
    virtual void drawTriangleStrip(std::span<const float> xy, std::span<const float> uv) = 0;

    // Pixels of the current framebuffer, rows top to bottom.
    virtual Image readPixels(int x, int y, int width, int height) = 0;
    // The last presented frame, whole, rows top to bottom; empty when nothing real was drawn.
    virtual Image screenshot() = 0;
};

}  // namespace qm
