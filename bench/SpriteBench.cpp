// Drawing 2,000 sprite quads per frame (a crowded scene) through the recording
// backend and through the real GL ES 1.1 backend on SDL's offscreen driver.
// One iteration is one frame.
#include <benchmark/benchmark.h>

#include <memory>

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

void runFrames(benchmark::State& state, std::shared_ptr<qm::Graphics> graphics) {
    qm::Platform p;
    p.graphics = graphics;
    qm::Platform::install(p);
    const qm::FrameSequence& walk = qm::FrameRegistry::shared().sequence("tc_walking", 8);
    setUpScene(*graphics);
    qm::Framebuffer fb = graphics->createFramebuffer();
    for (auto _ : state) drawScene(*graphics, fb, walk);
    state.counters["quads/frame"] = kQuadsPerFrame;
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
    qm::SdlWindow::Options options;
    options.offscreen = true;
    std::string error;
    std::shared_ptr<qm::SdlWindow> window = qm::SdlWindow::open(options, &error);
    std::shared_ptr<qm::GlGraphics> graphics = window ? qm::GlGraphics::create(window, &error) : nullptr;
    if (!graphics) {
        state.SkipWithError(("no OpenGL ES 1.1 context: " + error).c_str());
        for (auto _ : state) {}
        return;
    }
    runFrames(state, graphics);
}
BENCHMARK(BM_SpritesOffscreenGl)->Unit(benchmark::kMillisecond);

}  // namespace
