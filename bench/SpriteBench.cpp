// Drawing 2,000 sprite quads per frame (a crowded scene) through the recording
// backend and through the real GL ES 1.1 backend on SDL's offscreen driver,
// the latter beside a bare GL ES loop that draws the same quads with the same
// texture straight through OpenGL (the floor of the game's drawing path), in
// the same run. One iteration is one frame. The fills of a busy screen (a
// dimmed backdrop, 200 panels) likewise, beside bare untextured GL fills.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <chrono>
#include <memory>
#include <vector>

#include "game/engine/FrameRegistry.h"
#include "game/engine/MirroredSprites.h"
#include "game/engine/SpriteQuads.h"
#include "platform/Platform.h"
#include "platform/desktop/GlGraphics.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/headless/RecordingGraphics.h"

namespace {

constexpr int kQuadsPerFrame = 2000;

void drawScene(qm::Graphics& g, const qm::Framebuffer& fb, const qm::FrameSequence& walk) {
    g.bindFramebuffer(fb);
    g.setViewport(0, 0, fb.width, fb.height);
    g.clear({0, 0, 0, 1});
    for (int i = 0; i < kQuadsPerFrame; ++i) {
        float x = -1.7f + float(i % 50) * 0.07f;
        float y = -0.9f + float(i / 50) * 0.045f;
        qm::drawWithXSize(*walk[size_t(i % 8)], x, y, (i & 1) != 0, 0.12f);
    }
    g.presentRenderbuffer(fb);
}

void setUpScene(qm::Graphics& g) {
    g.matrixMode(qm::MatrixMode::Projection);
    g.loadIdentity();
    g.ortho(-1.775f, 1.775f, -1, 1, -1, 1);
    g.matrixMode(qm::MatrixMode::ModelView);
    g.loadIdentity();
    qm::Image sheet;
    sheet.width = sheet.height = 256;
    sheet.rgba.assign(size_t(256) * 256 * 4, 200);
    g.bindTexture(g.createTexture(sheet, "walking.png"));
    g.setBlend(qm::BlendMode::Premultiplied);
}

// The same frame with nothing of the game in between: one strip per quad, as
// GL ES 1.1 draws them, with the quads' corners worked out beforehand.
struct BareScene {
    std::vector<float> xy, uv;
    GLuint texture = 0;

    BareScene() {
        for (int i = 0; i < kQuadsPerFrame; ++i) {
            const float x = -1.7f + float(i % 50) * 0.07f, y = -0.9f + float(i / 50) * 0.045f;
            const float w = 0.12f, h = 0.12f;
            const float quad[] = {x, y, x + w, y, x, y + h, x + w, y + h};
            xy.insert(xy.end(), quad, quad + 8);
            const float corners[] = {0, 1, 0.125f, 1, 0, 0.875f, 0.125f, 0.875f};
            uv.insert(uv.end(), corners, corners + 8);
        }
        std::vector<unsigned char> pixels(size_t(256) * 256 * 4, 200);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    ~BareScene() { glDeleteTextures(1, &texture); }

    void draw(qm::Graphics& g, const qm::Framebuffer& fb) {
        g.bindFramebuffer(fb);
        glViewport(0, 0, fb.width, fb.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (int i = 0; i < kQuadsPerFrame; ++i) {
            glVertexPointer(2, GL_FLOAT, 0, &xy[size_t(i) * 8]);
            glTexCoordPointer(2, GL_FLOAT, 0, &uv[size_t(i) * 8]);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        g.presentRenderbuffer(fb);
    }
};

// Seconds per frame of a few frames of `draw`.
template <class Draw>
double secondsPerFrame(int frames, Draw draw) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// The game's frame beside the bare one, taken in turns so that the machine's load
// weighs on both alike: the bare frame's time and the game's over it.
template <class Game, class Bare>
void besideBare(benchmark::State& state, Game game, Bare bare) {
    constexpr int kRounds = 5, kFrames = 10;
    double gameSeconds = 0, bareSeconds = 0;
    for (int r = 0; r < kRounds; ++r) {
        bareSeconds += secondsPerFrame(kFrames, bare);
        gameSeconds += secondsPerFrame(kFrames, game);
    }
    state.counters["bare_gl_ms"] = bareSeconds / kRounds * 1e3;
    state.counters["over_bare_gl"] = gameSeconds / bareSeconds;
}

// The GL ES 1.1 context on SDL's offscreen driver; none (the benchmark skipped) without one.
std::shared_ptr<qm::GlGraphics> offscreenGraphics(benchmark::State& state) {
    qm::SdlWindow::Options options;
    options.offscreen = true;
    std::string error;
    std::shared_ptr<qm::SdlWindow> window = qm::SdlWindow::open(options, &error);
    std::shared_ptr<qm::GlGraphics> graphics = window ? qm::GlGraphics::create(window, &error) : nullptr;
    if (!graphics) {
        state.SkipWithError(("no OpenGL ES 1.1 context: " + error).c_str());
        for (auto _ : state) {}
    }
    return graphics;
}

void runFrames(benchmark::State& state, std::shared_ptr<qm::Graphics> graphics, bool besideBareGl = false) {
    qm::Platform p;
    p.graphics = graphics;
    qm::Platform::install(p);
    const qm::FrameSequence& walk = qm::FrameRegistry::shared().sequence("tc_walking", 8);
    setUpScene(*graphics);
    qm::Framebuffer fb = graphics->createFramebuffer();
    for (auto _ : state) drawScene(*graphics, fb, walk);
    state.counters["quads/frame"] = kQuadsPerFrame;
    if (besideBareGl) {
        BareScene bare;
        // The game's texture and blend stand as they were: both draw the same way.
        besideBare(state, [&] { drawScene(*graphics, fb, walk); }, [&] { bare.draw(*graphics, fb); });
    }
    graphics->deleteFramebuffer(fb);
    qm::Platform::reset();
}

void BM_SpritesRecording(benchmark::State& state) {
    auto graphics = std::make_shared<qm::RecordingGraphics>();
    graphics->setRetainedFrames(1);
    runFrames(state, graphics);
}
BENCHMARK(BM_SpritesRecording)->Unit(benchmark::kMicrosecond);

void BM_SpritesOffscreenGl(benchmark::State& state) {
    std::shared_ptr<qm::GlGraphics> graphics = offscreenGraphics(state);
    if (!graphics) return;
    runFrames(state, graphics, true);
}
BENCHMARK(BM_SpritesOffscreenGl)->Unit(benchmark::kMillisecond);

// A screen's fills: the whole screen dimmed, then 200 panels of 100 x 40 pixels, half see-through.
constexpr int kPanels = 200;

std::vector<std::vector<float>> fillRects(const qm::Framebuffer& fb) {
    std::vector<std::vector<float>> rects{{-1, -1, 1, -1, -1, 1, 1, 1}};
    const float w = 200.0f / float(fb.width), h = 80.0f / float(fb.height);
    for (int i = 0; i < kPanels; ++i) {
        const float x = -1 + float(i % 10) * 0.2f, y = -1 + float(i / 10) * 0.1f;
        rects.push_back({x, y, x + w, y, x, y + h, x + w, y + h});
    }
    return rects;
}

void drawFills(qm::Graphics& g, const qm::Framebuffer& fb, const std::vector<std::vector<float>>& rects) {
    g.bindFramebuffer(fb);
    g.clear({0, 0, 0, 1});
    for (size_t i = 0; i < rects.size(); ++i) {
        g.setColor(i == 0 ? qm::Color{0, 0, 0, 0.5f} : qm::Color{0.2f, 0.3f, 0.4f, 0.5f});
        g.drawTriangleStrip(rects[i], {});
    }
    g.presentRenderbuffer(fb);
}

void drawBareFills(qm::Graphics& g, const qm::Framebuffer& fb, const std::vector<std::vector<float>>& rects) {
    g.bindFramebuffer(fb);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (i == 0)
            glColor4f(0, 0, 0, 0.5f);
        else
            glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
        glVertexPointer(2, GL_FLOAT, 0, rects[i].data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    g.presentRenderbuffer(fb);
}

void BM_FillsOffscreenGl(benchmark::State& state) {
    std::shared_ptr<qm::GlGraphics> graphics = offscreenGraphics(state);
    if (!graphics) return;
    qm::Framebuffer fb = graphics->createFramebuffer();
    graphics->setViewport(0, 0, fb.width, fb.height);
    graphics->setBlend(qm::BlendMode::Premultiplied);
    const auto rects = fillRects(fb);
    for (auto _ : state) drawFills(*graphics, fb, rects);
    state.counters["fills/frame"] = double(rects.size());
    besideBare(state, [&] { drawFills(*graphics, fb, rects); }, [&] { drawBareFills(*graphics, fb, rects); });
    graphics->deleteFramebuffer(fb);
}
BENCHMARK(BM_FillsOffscreenGl)->Unit(benchmark::kMillisecond);

}  // namespace
