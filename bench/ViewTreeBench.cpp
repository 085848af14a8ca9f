// A busy screen of the view toolkit drawn on the recording backend: the cost
// of the layout pass, the tree walk, text layout and glyph quads per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/headless/RecordingGraphics.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace {

std::shared_ptr<qm::Window> busyScreen(int labels) {
    auto window = std::make_shared<qm::Window>(qm::Size{568, 320});
    const char* faces[] = {"Arvo", "Arvo-Bold", "Arvo-Italic", "Arvo-BoldItalic"};
    for (int i = 0; i < labels; ++i) {
        // Ten panels of 56 make a row 560 wide in the 568 window. Panel 99 spans x 504 to 560 and
        // y 270 to 300, so 100 labels fit the height of 320.
        auto panel = std::make_shared<qm::View>(qm::makeRect(float(i % 10) * 56, float(i / 10) * 30, 56, 30));
        panel->setBackgroundColor({0.9f, 0.9f, 0.9f, 1});
        auto label = std::make_shared<qm::Label>(qm::makeRect(2, 2, 52, 26));
        // Four faces and five sizes (11, 15, 19, 23, 27) share no common cycle, so 20 labels
        // already use all 20 combinations.
        label->setFont({faces[i % 4], 11 + float(i % 5) * 4});
        label->setText("Chapter " + std::to_string(i));
        label->setAdjustsFontSizeToFitWidth(i % 2 == 0);
        panel->addSubview(label);
        window->addSubview(panel);
    }
    return window;
}

void BM_DrawLabels(benchmark::State& state) {
    auto graphics = std::make_shared<qm::RecordingGraphics>();
    auto window = busyScreen(int(state.range(0)));
    window->drawViews(graphics, 1136, 640);  // glyphs rasterised once, outside the timing
    for (auto _ : state) {
        // Drops the previous frame's calls, so the recording does not pile up across iterations.
        graphics->clearCalls();
        window->drawViews(graphics, 1136, 640);
        benchmark::DoNotOptimize(graphics->calls().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawLabels)->Arg(20)->Arg(100);

void BM_HitTestAndTap(benchmark::State& state) {
    auto window = busyScreen(100);
    auto button = std::make_shared<qm::Button>(qm::makeRect(500, 280, 60, 30));
    int taps = 0;
    button->addTarget(&taps, [&taps](qm::View*) { ++taps; }, qm::ControlEventTouchUpInside);
    // Added last, after the panels, because the touch at (520, 290) falls inside panel 99 as well
    // as the button.
    window->addSubview(button);
    qm::Touch t;
    t.location = {520, 290};
    for (auto _ : state) {
        // One iteration is a whole tap: press and release at the same point within the button.
        window->handleTouches(qm::TouchPhase::Began, {t});
        window->handleTouches(qm::TouchPhase::Ended, {t});
    }
    benchmark::DoNotOptimize(taps);
}
BENCHMARK(BM_HitTestAndTap);

}  // namespace
