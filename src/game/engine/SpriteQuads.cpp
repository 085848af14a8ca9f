/*
 * Builds four-corner strips from frame records or plain rectangles and sends them to the
 * platform's graphics through drawQuadStrip. The rotating routines first build the upright quad
 * and then turn its corners in place, leaving the texture corners untouched. One-shot animations
 * choose their frame with frameIndexOnce and draw it like a still one. Drawing is silently skipped
 * when there is no graphics object.
 */
#include "game/engine/SpriteQuads.h"

#include <cmath>

#include "core/Log.h"
#include "game/engine/MirroredSprites.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// Corners of the w x h rectangle centred on (x, y) in strip order; half sizes in double.
void rectangleCorners(float out[8], float x, float y, float w, float h) {
    const double hw = double(w) / 2.0, hh = double(h) / 2.0;
    const float left = float(x - hw), right = float(x + hw), upper = float(y + hh), lower = float(y - hh);
    out[0] = left;  out[1] = upper;
    out[2] = left;  out[3] = lower;
    out[4] = right; out[5] = upper;
    out[6] = right; out[7] = lower;
}

}  // namespace

void drawQuadStrip(const float vertices[8], const float texCoords[8]) {
    Graphics* g = Platform::shared().graphics.get();
    if (!g) return;
    // Null texture corners become an empty span, which is how an untextured strip is asked for.
    g->drawTriangleStrip(std::span<const float>(vertices, 8),
                         texCoords ? std::span<const float>(texCoords, 8) : std::span<const float>());
}

void verticesFromTexCoordAndXSize(float out[8], const FrameRecord& f, float x, float y, float s) {
    // The unmirrored quad of the mirrored routine (same float steps).
    verticesFromTexCoordAndXSize(out, f, false, x, y, s);
}

void drawWithXSize(const FrameRecord& f, float x, float y, float s) {
    static float vertices[8];
    verticesFromTexCoordAndXSize(vertices, f, x, y, s);
    drawQuadStrip(vertices, f.data());
}

void drawWithXSizeRotated(const FrameRecord& f, float x, float y, float s, float a) {
    static float vertices[8];
    verticesFromTexCoordAndXSize(vertices, f, x, y, s);
    const float theta = float(double(a) * M_PI / 180.0);
    const double c = std::cos(double(theta)), sn = std::sin(double(theta));
    for (int i = 0; i < 8; i += 2) {
        // Both offsets are read before either coordinate is written, because the new y still needs
        // the old x. At 90 degrees a corner at (x + 1, y) moves to (x, y + 1).
        double dx = double(vertices[i]) - x, dy = double(vertices[i + 1]) - y;
        vertices[i] = float(x + dx * c - dy * sn);
        vertices[i + 1] = float(y + dx * sn + dy * c);
    }
    drawQuadStrip(vertices, f.data());
}

void drawWithXSizeRotated(float x, float y, float s, float a) {
    drawWithXSizeRotated(FrameRegistry::shared().frame("tc_background"), x, y, s, a);
}

void verticesFromTexCoordxSizeyMultiplier(float out[8], const FrameRecord& f, float x, float y, float xSize,
                                          float yMultiplier, bool mirrorX, bool mirrorY) {
    const float s0 = f[0], t0 = f[1], t1 = f[3], s2 = f[4], ax = f[8], ay = f[9];
    // The width alone sets the scale, and yMultiplier then stretches the height. A frame 0.5 wide
    // and 0.25 tall with xSize 1 and yMultiplier 2 gives c = 2 and a quad 1 wide and 1 tall. The
    // frame's width must not be zero.
    const float c = xSize / (s2 - s0);  // scene units per texture unit
    const float left = -c * ax, right = c * (s2 - s0 - ax);
    const float up = yMultiplier * c * ay, down = -yMultiplier * c * (t1 - t0 - ay);
    const float fx = mirrorX ? -1.0f : 1.0f, fy = mirrorY ? -1.0f : 1.0f;
    out[0] = x + fx * left;  out[1] = y + fy * up;
    out[2] = x + fx * left;  out[3] = y + fy * down;
    out[4] = x + fx * right; out[5] = y + fy * up;
    out[6] = x + fx * right; out[7] = y + fy * down;
}

// Mirroring is applied before the turn, so the angle keeps its counter-clockwise sense for
// mirrored quads too.
void verticesRotatedAroundTop(float out[8], const FrameRecord& f, float x, float y, float xSize, float yMultiplier,
                              float angle, bool mirrorX, bool mirrorY) {
    verticesFromTexCoordxSizeyMultiplier(out, f, x, y, xSize, yMultiplier, mirrorX, mirrorY);
    // The quad's height from its own corners; the pivot half of it above (x, y).
    const float h = xSize * std::fabs((out[1] - out[3]) / (out[0] - out[4]));
    // The pivot lies above (x, y) even when the quad is upside down, since h is never negative. A
    // quad 1 wide and 2 tall centred on (0, 0) turns about (0, 1); at 90 degrees the middle of its
    // lower edge goes from (0, -1) to (2, 1).
    const double px = x, py = double(y) + double(h) / 2.0;
    const float theta = float(double(angle) * 3.141592653589793 / 180.0);
    const double c = std::cos(double(theta)), sn = std::sin(double(theta));
    for (int i = 0; i < 8; i += 2) {
        const double dx = double(out[i]) - px, dy = double(out[i + 1]) - py;
        out[i] = float(px + dx * c - dy * sn);
        out[i + 1] = float(py + dx * sn + dy * c);
    }
}

void drawWithXSizeRotatedAroundTop(const FrameRecord& f, float x, float y, float xSize, float yMultiplier,
                                   float angle, bool mirrorX, bool mirrorY) {
    static float vertices[8];
    verticesRotatedAroundTop(vertices, f, x, y, xSize, yMultiplier, angle, mirrorX, mirrorY);
    drawQuadStrip(vertices, f.data());
}

// Times {1, 2} give a period of 3: at t = 2.5 the running sums 1 and 3 choose frame 1, and from t
// = 3 on the result is still frame 1 but with ended set. With no frames, ended stays false.
int frameIndexOnce(std::span<const float> times, int n, double t, bool* ended) {
    if (ended) *ended = false;
    if (n > int(times.size())) n = int(times.size());
    if (n <= 0) return -1;
    float period = 0;
    for (int i = 0; i < n; ++i) {
        if (times[size_t(i)] < 0) {
            QM_LOG_ERROR("Error (period): input vector has negative time value, return 0");
            // A zero period makes the sequence count as ended for every t from 0 up, so it shows
            // its last frame at once.
            period = 0;
            break;
        }
        period += times[size_t(i)];
    }
    // Tested before the phase is taken, since wrapping would bring a finished sequence back to its
    // start.
    if (period <= t) {
        if (ended) *ended = true;
        return n - 1;
    }
    // For t from 0 up the floor is 0 here, as t is below the period, so the phase is simply t. A
    // negative t wraps in from the end.
    const float phase = float(t - double(period) * std::floor(t / double(period)));
    if (!(phase > 0)) return 0;  // also a phase that is not a number (no period, negative time)
    float sum = 0;
    for (int j = 0; j < n; ++j) {
        sum += times[size_t(j)];
        if (sum >= phase) return j;
    }
    return n - 1;
}

bool drawAnimationOnce(std::span<const FrameRecord* const> frames, std::span<const float> times, int n, double t,
                       float x, float y, float s) {
    if (n > int(frames.size())) n = int(frames.size());
    bool ended = false;
    int index = frameIndexOnce(times, n, t, &ended);
    if (index >= 0 && frames[size_t(index)]) drawWithXSize(*frames[size_t(index)], x, y, s);
    // The result depends on the times alone, so a null frame doesn't keep the sequence from
    // ending.
    return ended;
}

void drawRectangle2(float x, float y, float w, float h) {
    static float vertices[8];
    rectangleCorners(vertices, x, y, w, h);
    drawQuadStrip(vertices, FrameRegistry::shared().frame("tc_background").data());
}

void drawRectangleColor(float x, float y, float w, float h, float r, float g, float b, float a) {
    static float vertices[8];
    rectangleCorners(vertices, x, y, w, h);
    Graphics* graphics = Platform::shared().graphics.get();
    if (!graphics) return;
    graphics->setColor({r, g, b, a});
    drawQuadStrip(vertices, nullptr);  // an untextured strip: texturing is off for it
    // The colour stays set between draws, so without this reset later textured quads would be
    // tinted.
    graphics->setColor({1, 1, 1, 1});
}

}  // namespace qm
