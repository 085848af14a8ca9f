#pragma once
#include <memory>
#include <span>
#include <vector>

#include "platform/Graphics.h"
#include "ui/AffineTransform.h"

namespace qm {

// The state of one pass over the view tree: the graphics it draws on, the
// transform from the current view to window points, the alpha multiplied down
// the tree and the clip rectangle (a scissor in pixels). Geometry is transformed
// here, so every strip reaches the graphics in window points under a projection
// of the whole window (y downwards); colours are premultiplied by the alpha.
class DrawContext {
public:
    // windowSize in points; pixelWidth x pixelHeight is the drawable.
    DrawContext(std::shared_ptr<Graphics> graphics, Size windowSize, int pixelWidth, int pixelHeight);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    Graphics& graphics() const { return *graphics_; }
    const std::shared_ptr<Graphics>& sharedGraphics() const { return graphics_; }
    // Pixels per point (text is rasterised at this density).
    float scale() const { return scale_; }

    void save();
    void restore();
    // Prepends a view's own-to-superview transform.
    void concat(const AffineTransform& transform);
    void multiplyAlpha(float alpha);
    const AffineTransform& transform() const { return state_.transform; }
    float alpha() const { return state_.alpha; }
    // Narrows the clip to the rectangle (own coordinates); false when nothing is left to draw.
    bool clipTo(const Rect& rect);
    // The clip in window points, or the whole window.
    Rect clipRect() const { return state_.clip; }

    void fillRect(const Rect& rect, Color color);
    // An untextured triangle strip of points in own coordinates.
    void fillStrip(std::span<const Point> points, Color color);
    // A texture over rect; uv is the part of the texture (0..1); tint multiplies it.
    void drawTexture(TextureId texture, const Rect& rect, const Rect& uv = {{0, 0}, {1, 1}}, Color tint = {});
    // Quads given as (x0, y0, x1, y1) in own coordinates with their uv rectangles,
    // drawn as one strip (degenerate triangles between quads).
    void drawQuads(TextureId texture, std::span<const Rect> rects, std::span<const Rect> uvs, Color tint);

    // A point in window points, and the same point on the pixel grid.
    Point toWindow(Point local) const { return state_.transform.apply(local); }
    Point snapToPixel(Point windowPoint) const;

private:
    struct State {
        AffineTransform transform;
        float alpha = 1;
        Rect clip;
    };
    void applyClip();
    void useColor(Color premultiplied);
    void useTexture(TextureId texture);
    void appendQuad(std::vector<float>& xy, std::vector<float>& uv, const Rect& rect, const Rect* uvRect) const;

    std::shared_ptr<Graphics> graphics_;
    Size windowSize_;
    int pixelWidth_;
    int pixelHeight_;
    float scale_ = 1;
    float scaleX_ = 1;
    float scaleY_ = 1;
    State state_;
    std::vector<State> stack_;
    Rect appliedClip_;
    bool clipping_ = false;
    Color color_{-1, -1, -1, -1};
    TextureId texture_ = ~TextureId(0);
};

}  // namespace qm
