/*
 * Turns the drawing calls of a view tree into triangle strips. Callers change the current
 * transform, alpha and clip between save and restore; the draw methods read them, return early
 * when nothing could show, and then bring scissor, texture and colour up to date before sending
 * one strip. The last scissor, texture and colour sent are remembered, so a draw that needs the
 * same ones doesn't send them again. Changing the clip sends nothing by itself: the scissor
 * follows at the next draw.
 */
#include "ui/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// Without overlap both sizes become zero, even if only one axis misses. Cutting such a rectangle
// again keeps it empty, so nested clips can't grow back.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {{x0, y0}, {0, 0}};
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool isEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

}  // namespace

DrawContext::DrawContext(std::shared_ptr<Graphics> graphics, Size windowSize, int pixelWidth, int pixelHeight)
    : graphics_(std::move(graphics)), windowSize_(windowSize), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight) {
    // A window without area leaves both scales at 1 instead of dividing by zero.
    if (windowSize_.width > 0 && windowSize_.height > 0) {
        scaleX_ = float(pixelWidth_) / windowSize_.width;
        scaleY_ = float(pixelHeight_) / windowSize_.height;
    }
    // One density has to serve both axes, so the smaller wins: 640 x 1200 pixels for 320 x 480
    // points gives 2 and 2.5, hence 2. The floor keeps it above zero.
    scale_ = std::max(0.01f, std::min(scaleX_, scaleY_));
    state_.clip = {{0, 0}, windowSize_};
    appliedClip_ = state_.clip;
    Graphics& g = *graphics_;
    g.setViewport(0, 0, pixelWidth_, pixelHeight_);
    g.matrixMode(MatrixMode::Projection);
    g.loadIdentity();
    g.ortho(0, windowSize_.width, windowSize_.height, 0, -1, 1);
    g.matrixMode(MatrixMode::ModelView);
    g.loadIdentity();
    g.setBlend(BlendMode::Premultiplied);
    g.setScissor(false);
}

// Leaves scissoring off and the colour white for whatever uses the same graphics next.
DrawContext::~DrawContext() {
    if (clipping_) graphics_->setScissor(false);
    graphics_->setColor({1, 1, 1, 1});
}

void DrawContext::save() { stack_.push_back(state_); }

void DrawContext::restore() {
    // A restore without a matching save keeps the current state.
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
}

void DrawContext::concat(const AffineTransform& transform) { state_.transform = transform.concat(state_.transform); }

// Nested alphas multiply: 0.5 inside 0.5 gives 0.25. Clamping means a child can't be more opaque
// than its parent.
void DrawContext::multiplyAlpha(float alpha) { state_.alpha *= std::clamp(alpha, 0.0f, 1.0f); }

bool DrawContext::clipTo(const Rect& rect) {
    state_.clip = intersect(state_.clip, state_.transform.applyToRect(rect));
    return !isEmpty(state_.clip);
}

// Each axis uses its own scale: at 2 pixels per point, 10.3 becomes 20.6, rounds to 21 and comes
// back as 10.5.
Point DrawContext::snapToPixel(Point p) const {
    return {std::round(p.x * scaleX_) / scaleX_, std::round(p.y * scaleY_) / scaleY_};
}

// Compares the wanted clip with the one last applied, so save, clipTo and restore cost no graphics
// call until something is drawn. A clip equal to the whole window turns the scissor off.
void DrawContext::applyClip() {
    const Rect whole{{0, 0}, windowSize_};
    const bool wanted = !(state_.clip == whole);
    if (!wanted) {
        if (clipping_) graphics_->setScissor(false);
        clipping_ = false;
        appliedClip_ = whole;
        return;
    }
    if (clipping_ && appliedClip_ == state_.clip) return;
    const Rect& c = state_.clip;
    // Rounds outwards so that partly covered pixels stay visible: at scale 1.5 a clip from 1 to 3
    // points covers 1.5 to 4.5, which becomes pixels 1 to 5.
    const int x0 = int(std::floor(c.minX() * scaleX_)), x1 = int(std::ceil(c.maxX() * scaleX_));
    const int y0 = int(std::floor(c.minY() * scaleY_)), y1 = int(std::ceil(c.maxY() * scaleY_));
    // The scissor counts rows from the bottom of the drawable.
    graphics_->setScissor(true, x0, pixelHeight_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    clipping_ = true;
    appliedClip_ = state_.clip;
}

void DrawContext::useColor(Color premultiplied) {
    if (premultiplied == color_) return;
    color_ = premultiplied;
    graphics_->setColor(premultiplied);
}

void DrawContext::useTexture(TextureId texture) {
    // The graphics is asked too, because code drawing through graphics() may have bound another
    // texture since the last call.
    if (texture == texture_ && graphics_->boundTexture() == texture) return;
    texture_ = texture;
    graphics_->bindTexture(texture);
}

// Corners go in as top left, top right, bottom left, bottom right, the order in which a strip
// makes two triangles. Each corner is transformed on its own, so a rotated rectangle stays exact.
void DrawContext::appendQuad(std::vector<float>& xy, std::vector<float>& uv, const Rect& r, const Rect* uvRect) const {
    const Point p[4] = {toWindow({r.minX(), r.minY()}), toWindow({r.maxX(), r.minY()}), toWindow({r.minX(), r.maxY()}),
                        toWindow({r.maxX(), r.maxY()})};
    // The last vertex and the new first one are repeated, which gives triangles without area. Two
    // quads therefore take 4 + 2 + 4 = 10 vertices, and uv must grow in step with xy.
    if (!xy.empty()) {
        // Degenerate triangles join this quad to the previous one.
        const float lx = xy[xy.size() - 2], ly = xy[xy.size() - 1];
        xy.insert(xy.end(), {lx, ly, p[0].x});
        xy.push_back(p[0].y);
        if (uvRect) {
            const float lu = uv[uv.size() - 2], lv = uv[uv.size() - 1];
            uv.insert(uv.end(), {lu, lv, uvRect->minX()});
            uv.push_back(uvRect->minY());
        }
    }
    for (const Point& q : p) {
        xy.push_back(q.x);
        xy.push_back(q.y);
    }
    if (uvRect) {
        const float u[4][2] = {{uvRect->minX(), uvRect->minY()}, {uvRect->maxX(), uvRect->minY()},
                               {uvRect->minX(), uvRect->maxY()}, {uvRect->maxX(), uvRect->maxY()}};
        for (const auto& q : u) {
            uv.push_back(q[0]);
            uv.push_back(q[1]);
        }
    }
}

void DrawContext::fillRect(const Rect& rect, Color color) {
    // The colour is multiplied by the combined alpha: red 1 with alpha 0.5 under a view alpha of
    // 0.5 is sent as red 0.25, alpha 0.25.
    const float a = color.a * state_.alpha;
    if (a <= 0 || isEmpty(rect) || isEmpty(state_.clip)) return;
    applyClip();
    useTexture(0);
    useColor({color.r * a, color.g * a, color.b * a, a});
    std::vector<float> xy, uv;
    appendQuad(xy, uv, rect, nullptr);
    graphics_->drawTriangleStrip(xy, uv);
}

void DrawContext::fillStrip(std::span<const Point> points, Color color) {
    const float a = color.a * state_.alpha;
    if (a <= 0 || points.size() < 3 || isEmpty(state_.clip)) return;
    applyClip();
    useTexture(0);
    useColor({color.r * a, color.g * a, color.b * a, a});
    std::vector<float> xy;
    xy.reserve(points.size() * 2);
    for (Point p : points) {
        const Point w = toWindow(p);
        xy.push_back(w.x);
        xy.push_back(w.y);
    }
    graphics_->drawTriangleStrip(xy, {});
}

void DrawContext::drawTexture(TextureId texture, const Rect& rect, const Rect& uv, Color tint) {
    drawQuads(texture, std::span<const Rect>(&rect, 1), std::span<const Rect>(&uv, 1), tint);
}

void DrawContext::drawQuads(TextureId texture, std::span<const Rect> rects, std::span<const Rect> uvs, Color tint) {
    const float a = tint.a * state_.alpha;
    // Rectangles and uvs are paired by index, so lists of different lengths draw nothing.
    if (a <= 0 || rects.empty() || rects.size() != uvs.size() || isEmpty(state_.clip)) return;
    applyClip();
    useTexture(texture);
    useColor({tint.r * a, tint.g * a, tint.b * a, a});
    std::vector<float> xy, uv;
    // Room for six vertices of two floats per quad, counting the two joining ones; the first quad
    // needs only four.
    xy.reserve(rects.size() * 12);
    uv.reserve(rects.size() * 12);
    for (size_t i = 0; i < rects.size(); ++i) appendQuad(xy, uv, rects[i], &uvs[i]);
    graphics_->drawTriangleStrip(xy, uv);
}

}  // namespace qm
