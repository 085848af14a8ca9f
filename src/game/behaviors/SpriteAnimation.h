#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "game/engine/ImageManager.h"

namespace qm {

// A sprite sheet as the texture registry binds it (&ImageManager::bind_walking);
// null binds nothing, so the texture bound last stays.
using SheetBinder = void (ImageManager::*)();
void bindSheet(SheetBinder sheet);
// The opacity of the sprites drawn next, 1 opaque to 0 invisible. The sheets are loaded with
// premultiplied alpha, so the whole colour is scaled and the blending stays as it is.
void setSpriteOpacity(float alpha);

// One row of a behaviour's style -> sheet table.
struct StyleSheet {
    int32_t style;
    SheetBinder sheet;
};
// The sheet of a style in such a table; `otherwise` for styles it leaves out.
SheetBinder sheetForStyle(std::span<const StyleSheet> table, int32_t style, SheetBinder otherwise = nullptr);

// The row of a per-style sprite table (rows with a `styles` list) for a style; null when none.
template <class Row>
const Row* rowForStyle(std::span<const Row> rows, int32_t style) {
    for (const Row& row : rows)
        if (std::find(row.styles.begin(), row.styles.end(), style) != row.styles.end()) return &row;
    return nullptr;
}

// An animation of a sprite sheet named by its tables: the frame list (tc_...)
// and the time each frame shows (tpf_...), of which the first `count` frames
// play. A still picture names one frame record and no time table. Frames come
// from the frame registry, so the art decides the coordinates.
struct SpriteAnimation {
    std::string frames;
    std::string times;
    int count = 1;

    bool isStill() const { return times.empty(); }
    // The frame of clock t, looping for ever.
    void drawLooping(float x, float y, bool flip, double t, float width) const;
    // The frame of clock t, holding the last one after the end; true once it
    // has run through (a still picture has always run through).
    bool drawOnce(float x, float y, bool flip, double t, float width) const;
    // Frames 1 to loopStart once, then frames loopStart to count looping.
    void drawCompound(float x, float y, bool flip, int loopStart, double t, float width) const;
    // One cycle: the sum of the frame times (negative ones left out).
    double period() const;
    // How long the first n frames show (0 for n = 0): where frame n starts.
    double timeBeforeFrame(int n) const;
    // The frame (from 0) a looping play shows at clock t.
    int loopingFrameAt(double t) const;
    // The frame (from 0) drawCompound shows at clock t.
    int compoundFrameAt(int loopStart, double t) const;
};

}  // namespace qm
