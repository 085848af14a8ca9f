/*
 * Draws anti-aliased shapes and picture effects into a float RGBA buffer. Colours in Paint are
 * straight, while the pixels in px_ are premultiplied by alpha, and the effects are written to
 * keep it that way. Paths are cut into edges and scanned row by row into coverage, which fill()
 * passes to blendPixel() and coverage() returns as a mask. toRgba8() divides the alpha out again
 * at the end. The hashes, noise and Dice depend only on their inputs and seeds, so the same seed
 * gives the same picture.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qm::assetgen {
namespace {

// Each pixel row is sampled on this many lines, so vertical coverage comes in steps of a quarter
// while horizontal coverage is exact.
constexpr int kSubRows = 4;

struct Edge {
    float x0, y0, x1, y1;  // y0 < y1
    int dir;               // +1 downwards in the original contour, -1 upwards
    float dxdy;
};

std::vector<Edge> edgesOf(const Path& path) {
    std::vector<Edge> edges;
    for (size_t k = 0; k < path.contours().size(); ++k) {
        const auto& c = path.contours()[k];
        if (c.size() < 3) continue;
        // Contours fill whichever way they run; holes run against them.
        float area = 0;
        for (size_t i = 0; i < c.size(); ++i) {
            Vec2 a = c[i], b = c[(i + 1) % c.size()];
            area += a.x * b.y - b.x * a.y;
        }
        // The sign evens out the direction in which a contour was listed. Filled contours all wind
        // one way and holes the other, so a hole inside one filled contour sums to 0, while a spot
        // covered by two contours and one hole stays filled.
        int sign = (area >= 0 ? 1 : -1) * (path.isHole(k) ? -1 : 1);
        for (size_t i = 0; i < c.size(); ++i) {
            Vec2 a = c[i], b = c[(i + 1) % c.size()];
            // A level edge crosses no sample line, and its slope below would divide by zero.
            if (a.y == b.y) continue;
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
            Edge e;
            if (a.y < b.y) {
                e = {a.x, a.y, b.x, b.y, sign, 0};
            } else {
                e = {b.x, b.y, a.x, a.y, -sign, 0};
            }
            e.dxdy = (e.x1 - e.x0) / (e.y1 - e.y0);
            edges.push_back(e);
        }
    }
    // Sorted by top end so that the scan can take edges in with one index that only moves forward.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    return edges;
}

// Calls row(y, cover, x0, x1) for every pixel row the path touches with the
// coverage of each pixel in [x0, x1].
template <typename RowFn>
void rasterise(const Path& path, int width, int height, RowFn row) {
    std::vector<Edge> edges = edgesOf(path);
    if (edges.empty()) return;
    float ymin = edges.front().y0, ymax = ymin;
    for (const auto& e : edges) ymax = std::max(ymax, e.y1);
    // Rows are clipped to the canvas. Edges that start above it are still picked up by the first
    // sample line, so the winding count is right from the first row.
    int py0 = std::max(0, int(std::floor(ymin))), py1 = std::min(height - 1, int(std::ceil(ymax)));
    if (py0 > py1) return;
    std::vector<float> cover(size_t(width) + 2, 0.0f);
    std::vector<size_t> active;
    std::vector<std::pair<float, int>> crossings;
    size_t next = 0;
    const float w = 1.0f / kSubRows;
    for (int py = py0; py <= py1; ++py) {
        int minX = width, maxX = -1;
        for (int s = 0; s < kSubRows; ++s) {
            // Sample lines run through the middle of each quarter: 0.125, 0.375, 0.625 and 0.875
            // below the top of the row.
            float sy = float(py) + (float(s) + 0.5f) * w;
            while (next < edges.size() && edges[next].y0 <= sy) active.push_back(next++);
            crossings.clear();
            size_t keep = 0;
            for (size_t i = 0; i < active.size(); ++i) {
                const Edge& e = edges[active[i]];
                // An edge counts from y0 up to but not including y1, so a corner shared by two
                // edges in the same direction is crossed once, not twice. Finished edges are
                // squeezed out of the list here.
                if (e.y1 <= sy) continue;
                active[keep++] = active[i];
                if (e.y0 <= sy) crossings.push_back({e.x0 + (sy - e.y0) * e.dxdy, e.dir});
            }
            active.resize(keep);
            if (crossings.size() < 2) continue;
            std::sort(crossings.begin(), crossings.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                // Any sum other than 0 is inside, which keeps overlapping contours filled.
                if (winding == 0) continue;
                float a = std::max(0.0f, crossings[i].first), b = std::min(float(width), crossings[i + 1].first);
                if (b <= a) continue;
                int ia = int(a), ib = int(b);
                // A span reaching the right border has b equal to the width. Moving ib back one
                // pixel makes b - ib equal 1, so the last pixel gets its full share.
                if (ib >= width) ib = width - 1;
                minX = std::min(minX, ia);
                maxX = std::max(maxX, ib);
                if (ia == ib) {
                    cover[size_t(ia)] += (b - a) * w;
                } else {
                    // A span from 2.25 to 4.5 gives pixel 2 a share of 0.75, pixel 3 all and pixel
                    // 4 half, each times the quarter weight of one sample line.
                    cover[size_t(ia)] += (float(ia + 1) - a) * w;
                    for (int x = ia + 1; x < ib; ++x) cover[size_t(x)] += w;
                    cover[size_t(ib)] += (b - float(ib)) * w;
                }
            }
        }
        if (maxX >= minX) {
            row(py, cover.data(), minX, maxX);
            // The buffer is shared by all rows, so the touched part must be zero before the next
            // one. It also means the callback must use the coverage during the call and not keep
            // the pointer.
            std::fill(cover.begin() + minX, cover.begin() + maxX + 1, 0.0f);
        }
    }
}

}  // namespace

// Takes six or eight hex digits with or without "#"; without the last pair alpha is 1. Any other
// length or a bad digit gives opaque mid grey rather than an error. "#ff8000" becomes 1, 128 /
// 255, 0.
Color Color::hex(const std::string& text) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string s = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (s.size() != 6 && s.size() != 8) return {0.5f, 0.5f, 0.5f, 1};
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = nibble(s[2 * i]), lo = nibble(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return {0.5f, 0.5f, 0.5f, 1};
        v[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {v[0], v[1], v[2], v[3]};
}

Color Color::scaled(float k) const {
    if (k >= 1) {
        // Above 1 the colour moves towards white: with k = 1.25 a red of 0.4 becomes 0.4 + 0.6 *
        // 0.25 = 0.55, and from k = 2 on it is white. Alpha is left alone.
        float t = std::min(1.0f, k - 1);
        return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    }
    return {r * k, g * k, b * k, a};
}

Color Color::mix(const Color& o, float t) const {
    return {lerp(r, o.r, t), lerp(g, o.g, t), lerp(b, o.b, t), lerp(a, o.a, t)};
}

Paint Paint::linear(Vec2 from, const Color& a, Vec2 to, const Color& b) {
    Paint p;
    p.kind = Kind::Linear;
    p.c0 = a;
    p.c1 = b;
    p.p0 = from;
    p.p1 = to;
    return p;
}

Paint Paint::radial(Vec2 centre, float radius, const Color& inner, const Color& outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.c0 = inner;
    p.c1 = outer;
    p.p0 = centre;
    // The floor keeps the division in at() finite for a radius of zero or less.
    p.radius = std::max(radius, 1e-3f);
    return p;
}

Color Paint::at(float x, float y) const {
    switch (kind) {
        case Kind::Solid: return c0;
        case Kind::Linear: {
            Vec2 d = p1 - p0;
            float len2 = d.x * d.x + d.y * d.y;
            // The point is projected on the line from p0 to p1, giving 0 at the start and 1 at the
            // end. If both ends coincide, the whole area takes the first colour.
            float t = len2 > 0 ? ((x - p0.x) * d.x + (y - p0.y) * d.y) / len2 : 0;
            return c0.mix(c1, clamp01(t));
        }
        case Kind::Radial: {
            float t = Vec2{x - p0.x, y - p0.y}.length() / radius;
            return c0.mix(c1, clamp01(t));
        }
    }
    return c0;
}

// Negative sizes become 0. Members are initialised in the order of their declaration, so px_ has
// to be declared after w_ and h_.
Canvas::Canvas(int width, int height) : w_(std::max(0, width)), h_(std::max(0, height)), px_(size_t(w_) * h_ * 4, 0.0f) {}

void Canvas::clear(const Color& c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

void Canvas::blendPixel(int x, int y, const Color& c, float cov, Blend blend) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || cov <= 0) return;
    float* p = pixel(x, y);
    float a = std::min(1.0f, cov) * c.a;
    switch (blend) {
        case Blend::Over:
            p[0] = c.r * a + p[0] * (1 - a);
            p[1] = c.g * a + p[1] * (1 - a);
            p[2] = c.b * a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
            break;
        case Blend::Erase:
            // Only the alpha of the given colour matters here; colour and alpha fade together so
            // the pixel stays premultiplied.
            for (int i = 0; i < 4; ++i) p[i] *= 1 - a;
            break;
        case Blend::Add:
            p[0] = std::min(1.0f, p[0] + c.r * a);
            p[1] = std::min(1.0f, p[1] + c.g * a);
            p[2] = std::min(1.0f, p[2] + c.b * a);
            p[3] = std::min(1.0f, p[3] + a * 0.5f);
            // Light adds just half its alpha above, so alpha is lifted to the brightest channel.
            // White at 0.6 on an empty pixel gives colour 0.6 and alpha 0.3, which this raises to
            // 0.6.
            p[3] = std::max(p[3], std::max({p[0], p[1], p[2]}));
            break;
        case Blend::Multiply:
            // The factor runs from 1 at no strength to the colour itself at full strength. Alpha
            // is untouched, so empty pixels stay empty.
            p[0] *= 1 - a + a * c.r;
            p[1] *= 1 - a + a * c.g;
            p[2] *= 1 - a + a * c.b;
            break;
    }
}

void Canvas::fill(const Path& path, const Paint& paint, Blend blend, float opacity) {
    if (empty()) return;
    const bool solid = paint.kind == Paint::Kind::Solid;
    rasterise(path, w_, h_, [&](int y, const float* cover, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) {
            float c = cover[x];
            if (c <= 0.0005f) continue;
            // Gradients are sampled at the pixel's centre; a solid paint skips the sampling.
            Color col = solid ? paint.c0 : paint.at(float(x) + 0.5f, float(y) + 0.5f);
            blendPixel(x, y, col, std::min(1.0f, c) * opacity, blend);
        }
    });
}

std::vector<float> Canvas::coverage(const Path& path) const {
    std::vector<float> out(size_t(w_) * h_, 0.0f);
    rasterise(path, w_, h_, [&](int y, const float* cover, int x0, int x1) {
        for (int x = x0; x <= x1; ++x) out[size_t(y) * w_ + x] = std::min(1.0f, cover[x]);
    });
    return out;
}

void Canvas::draw(const Canvas& o, float ox, float oy, float k, float opacity) {
    if (o.empty() || k <= 0) return;
    if (k == 1 && ox == std::floor(ox) && oy == std::floor(oy)) {
        // Whole pixels: a plain "over" of each row.
        int dx = int(ox), dy = int(oy);
        // Starting at -dy skips source rows that would land above the canvas: with dy = -3 row 3
        // is the first, and it lands on row 0.
        for (int y = std::max(0, -dy); y < o.h_ && y + dy < h_; ++y) {
            for (int x = std::max(0, -dx); x < o.w_ && x + dx < w_; ++x) {
                const float* q = o.pixel(x, y);
                float a = q[3] * opacity;
                if (a <= 0) continue;
                float* p = pixel(x + dx, y + dy);
                float keep = 1 - a;
                p[0] = q[0] * opacity + p[0] * keep;
                p[1] = q[1] * opacity + p[1] * keep;
                p[2] = q[2] * opacity + p[2] * keep;
                p[3] = a + p[3] * keep;
            }
        }
        return;
    }
    int x0 = std::max(0, int(std::floor(ox))), y0 = std::max(0, int(std::floor(oy)));
    int x1 = std::min(w_, int(std::ceil(ox + o.w_ * k))), y1 = std::min(h_, int(std::ceil(oy + o.h_ * k)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Maps the centre of a target pixel back to the source. At k = 2 with no offset,
            // target 3 gives 3.5 / 2 - 0.5 = 1.25, a mix of 0.75 of pixel 1 and 0.25 of pixel 2.
            float sx = (float(x) + 0.5f - ox) / k - 0.5f, sy = (float(y) + 0.5f - oy) / k - 0.5f;
            int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            float fx = sx - float(ix), fy = sy - float(iy);
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    int qx = ix + i, qy = iy + j;
                    // Samples beyond the source count as transparent and their weight is not
                    // shared out, so the picture's borders fade softly.
                    if (qx < 0 || qy < 0 || qx >= o.w_ || qy >= o.h_) continue;
                    float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                    const float* q = o.pixel(qx, qy);
                    for (int c = 0; c < 4; ++c) acc[c] += q[c] * wgt;
                }
            }
            float a = acc[3] * opacity;
            if (a <= 0) continue;
            float* p = pixel(x, y);
            for (int c = 0; c < 3; ++c) p[c] = acc[c] * opacity + p[c] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

void Canvas::outline(float width, const Color& c) {
    if (empty() || width <= 0) return;
    int r = int(std::ceil(width));
    // Only the box around what is drawn needs work.
    int bx0 = w_, by0 = h_, bx1 = -1, by1 = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (pixel(x, y)[3] > 0) {
                bx0 = std::min(bx0, x);
                bx1 = std::max(bx1, x);
                by0 = std::min(by0, y);
                by1 = std::max(by1, y);
            }
    if (bx1 < 0) return;
    // The box grows by the rim's reach, otherwise the rim would be cut off at the edge of the
    // drawing.
    bx0 = std::max(0, bx0 - r);
    by0 = std::max(0, by0 - r);
    bx1 = std::min(w_ - 1, bx1 + r);
    by1 = std::min(h_ - 1, by1 + r);
    const int bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
    // The sideways maximum is kept apart from the canvas. The second pass writes the rim in place,
    // and neighbours read from the canvas would then already include it.
    std::vector<float> tmp(size_t(bw) * bh, 0.0f);
    // Separable max filter; the far rows count less so corners come out round.
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            float m = 0;
            for (int d = -r; d <= r; ++d) {
                int q = bx0 + x + d;
                if (q >= 0 && q < w_) m = std::max(m, pixel(q, by0 + y)[3]);
            }
            tmp[size_t(y) * bw + x] = m;
        }
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            float m = 0;
            for (int d = -r; d <= r; ++d) {
                int q = y + d;
                if (q < 0 || q >= bh) continue;
                // At a width of 4, rows more than 3 away count 0.6, so only the outermost row is
                // weakened.
                float fall = std::fabs(float(d)) > width * 0.75f ? 0.6f : 1.0f;
                m = std::max(m, tmp[size_t(q) * bw + x] * fall);
            }
            float* p = pixel(bx0 + x, by0 + y);
            float below = m * c.a;
            float a = p[3];
            // The rim goes under what is drawn.
            p[0] += c.r * below * (1 - a);
            p[1] += c.g * below * (1 - a);
            p[2] += c.b * below * (1 - a);
            p[3] = a + below * (1 - a);
        }
}

void Canvas::blur(int radius) {
    if (empty() || radius <= 0) return;
    std::vector<float> tmp(px_.size());
    // Three box blurs in a row come close to a Gaussian. As the pixels are premultiplied, empty
    // ones add no colour of their own.
    for (int pass = 0; pass < 3; ++pass) {
        // Horizontal.
        for (int y = 0; y < h_; ++y) {
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                int n = 2 * radius + 1;
                // Positions past a border repeat the border pixel, so the window always holds n
                // values.
                for (int d = -radius; d <= radius; ++d) sum += px_[(size_t(y) * w_ + std::clamp(d, 0, w_ - 1)) * 4 + c];
                for (int x = 0; x < w_; ++x) {
                    tmp[(size_t(y) * w_ + x) * 4 + c] = sum / float(n);
                    // The sum slides instead of being added up anew: going from x to x + 1 takes
                    // in x + radius + 1 and lets go of x - radius. The cost therefore does not
                    // grow with the radius.
                    int add = std::clamp(x + radius + 1, 0, w_ - 1), sub = std::clamp(x - radius, 0, w_ - 1);
                    sum += px_[(size_t(y) * w_ + add) * 4 + c] - px_[(size_t(y) * w_ + sub) * 4 + c];
                }
            }
        }
        // Vertical.
        for (int x = 0; x < w_; ++x) {
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                int n = 2 * radius + 1;
                for (int d = -radius; d <= radius; ++d) sum += tmp[(size_t(std::clamp(d, 0, h_ - 1)) * w_ + x) * 4 + c];
                for (int y = 0; y < h_; ++y) {
                    px_[(size_t(y) * w_ + x) * 4 + c] = sum / float(n);
                    int add = std::clamp(y + radius + 1, 0, h_ - 1), sub = std::clamp(y - radius, 0, h_ - 1);
                    sum += tmp[(size_t(add) * w_ + x) * 4 + c] - tmp[(size_t(sub) * w_ + x) * 4 + c];
                }
            }
        }
    }
}

void Canvas::nightVision(uint32_t seed) {
    for (int y = 0; y < h_; ++y) {
        float scan = (y % 4 == 0) ? 0.86f : 1.0f;
        for (int x = 0; x < w_; ++x) {
            float* p = pixel(x, y);
            if (p[3] <= 0) continue;
            float a = p[3];
            // Brightness is worked out without alpha, so half-transparent edges do not look darker
            // to the curve below. The results are multiplied by alpha again when stored.
            float l = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / a;  // straight luminance
            l = std::pow(clamp01(l * 1.25f + 0.04f), 0.8f);
            float n = (noise2(float(x) * 0.9f, float(y) * 0.9f, seed) - 0.5f) * 0.08f;
            float g = clamp01((l + n) * scan);
            p[0] = g * 0.35f * a;
            p[1] = clamp01(g * 1.05f + 0.03f) * a;
            p[2] = g * 0.3f * a;
        }
    }
}

void Canvas::night(float darkness) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        float k = 1 - darkness;
        // Taken before any channel is overwritten, since all three mix in the same old brightness.
        float l = 0.3f * px_[i] + 0.59f * px_[i + 1] + 0.11f * px_[i + 2];
        px_[i] = (px_[i] * 0.6f + l * 0.4f) * k * 0.8f;
        px_[i + 1] = (px_[i + 1] * 0.6f + l * 0.4f) * k * 0.9f;
        px_[i + 2] = (px_[i + 2] * 0.6f + l * 0.4f) * k * 1.25f + 0.03f * px_[i + 3];
        // The blue gain and the added blue can push the channel past alpha, which a premultiplied
        // pixel must not do.
        px_[i + 2] = std::min(px_[i + 2], px_[i + 3]);
    }
}

void Canvas::tint(const Color& c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] *= c.r;
        px_[i + 1] *= c.g;
        px_[i + 2] *= c.b;
    }
}

void Canvas::grain(float amount, uint32_t seed) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float* p = pixel(x, y);
            if (p[3] <= 0) continue;
            float n = (float(hash32(uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed) & 0xffff) / 65535.0f - 0.5f) *
                      amount;
            // One random value shifts all three channels, so the grain changes brightness evenly.
            // It is scaled by alpha and clamped to it to keep the pixel premultiplied.
            for (int c = 0; c < 3; ++c) p[c] = std::clamp(p[c] + n * p[3], 0.0f, p[3]);
        }
}

std::vector<uint8_t> Canvas::toRgba8() const {
    std::vector<uint8_t> out(px_.size(), 0);
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = std::clamp(px_[i + 3], 0.0f, 1.0f);
        uint8_t a8 = uint8_t(a * 255.0f + 0.5f);
        // A pixel whose alpha rounds to 0 stays all zero, which also avoids dividing by a tiny or
        // zero alpha.
        if (a8 == 0) continue;
        float inv = 1.0f / a;
        // Stored colour 0.25 at alpha 0.5 is a straight 0.5 and is written as 128.
        for (int c = 0; c < 3; ++c) out[i + c] = uint8_t(std::clamp(px_[i + c] * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
        out[i + 3] = a8;
    }
    return out;
}

float Canvas::maxAlpha(int x0, int y0, int x1, int y1) const {
    float m = 0;
    // x1 and y1 are exclusive and the box is clipped to the canvas, so a box outside it gives 0.
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) m = std::max(m, pixel(x, y)[3]);
    return m;
}

// Every step can be undone, so two different inputs never give the same result; 0 stays 0.
uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

uint32_t hashName(const std::string& name) {
    uint32_t h = 2166136261u;
    // This is the FNV-1a hash. Reading the bytes as unsigned gives the same value for non-ASCII
    // names whether or not plain char is signed.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

float noise2(float x, float y, uint32_t seed) {
    // floor() rather than a plain cast keeps the cells even for negative coordinates, where a cast
    // would round towards zero.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    auto v = [&](int i, int j) {
        return float(hash32(uint32_t(i) * 374761393u + uint32_t(j) * 668265263u + seed * 2246822519u) & 0xffffff) /
               float(0xffffff);
    };
    // The smooth curve is flat at both ends, so the noise, which runs from 0 to 1, shows no
    // creases along the grid lines.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = lerp(v(ix, iy), v(ix + 1, iy), sx), b = lerp(v(ix, iy + 1), v(ix + 1, iy + 1), sx);
    return lerp(a, b, sy);
}

uint32_t Dice::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so the output is hashed while the state
    // itself moves on unhashed.
    return hash32(state_);
}

float Dice::uniform(float lo, float hi) { return lo + (hi - lo) * float(next() & 0xffffff) / float(0xffffff); }

// Both ends can come up. When hi is not above lo, no number is drawn, so the sequence does not
// advance.
int Dice::range(int lo, int hi) { return hi <= lo ? lo : lo + int(next() % uint32_t(hi - lo + 1)); }

}  // namespace qm::assetgen
