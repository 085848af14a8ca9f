/*
 * Turns frame lists and time tables, known by name, into drawing calls and clock readings. The
 * methods look the tables up in the shared FrameRegistry and pass them to the common animation
 * functions. Stills branch off first, because they have no time table and `frames` then names a
 * single frame. No drawing method binds a sheet, so the caller must do that beforehand.
 */
#include "game/behaviors/SpriteAnimation.h"

#include "game/engine/FrameRegistry.h"
#include "game/engine/MirroredSprites.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace qm {

void bindSheet(SheetBinder sheet) {
    if (sheet) (ImageManager::sharedImageManager().*sheet)();
}

void setSpriteOpacity(float alpha) {
    if (Graphics* graphics = Platform::shared().graphics.get()) graphics->setColor({alpha, alpha, alpha, alpha});
}

SheetBinder sheetForStyle(std::span<const StyleSheet> table, int32_t style, SheetBinder otherwise) {
    // The first matching row wins, so a style listed twice gets its earlier sheet.
    for (const StyleSheet& entry : table)
        if (entry.style == style) return entry.sheet;
    return otherwise;
}

void SpriteAnimation::drawLooping(float x, float y, bool flip, double t, float width) const {
    FrameRegistry& registry = FrameRegistry::shared();
    if (isStill()) {
        drawWithXSize(registry.frame(frames), x, y, flip, width);
        return;
    }
    drawAnimation(count, registry.timeTable(times, count), registry.sequence(frames, count), x, y, flip, t, width);
}

bool SpriteAnimation::drawOnce(float x, float y, bool flip, double t, float width) const {
    FrameRegistry& registry = FrameRegistry::shared();
    if (isStill()) {
        drawWithXSize(registry.frame(frames), x, y, flip, width);
        // Reporting the end at once lets a caller that waits for it finish after a single draw.
        return true;
    }
    return drawAnimationOnce(registry.sequence(frames, count), count, registry.timeTable(times, count), x, y, flip,
                             t, width);
}

void SpriteAnimation::drawCompound(float x, float y, bool flip, int loopStart, double t, float width) const {
    if (isStill()) {
        drawLooping(x, y, flip, t, width);
        return;
    }
    FrameRegistry& registry = FrameRegistry::shared();
    drawCompoundAnimation(count, registry.timeTable(times, count), registry.sequence(frames, count), x, y, flip,
                          loopStart, t, width);
}

double SpriteAnimation::period() const {
    if (isStill()) return 0;
    const TimeTable& table = FrameRegistry::shared().timeTable(times, count);
    float sum = 0;
    // Bounded by the table as well as by count, so a table shorter than count is not read past its
    // end.
    for (int i = 0; i < count && i < int(table.size()); ++i)
        if (table[size_t(i)] >= 0) sum += table[size_t(i)];
    return sum;
}

double SpriteAnimation::timeBeforeFrame(int n) const {
    if (isStill()) return 0;
    const TimeTable& table = FrameRegistry::shared().timeTable(times, count);
    float sum = 0;
    // Times 0.1, 0.2 and 0.3 give 0.3 for n = 2; an n above count gives the same sum as n = count.
    for (int i = 0; i < n && i < count && i < int(table.size()); ++i) sum += table[size_t(i)];
    return sum;
}

int SpriteAnimation::loopingFrameAt(double t) const {
    if (isStill()) return 0;
    return frameIndexLooping(FrameRegistry::shared().timeTable(times, count), count, t);
}

int SpriteAnimation::compoundFrameAt(int loopStart, double t) const {
    if (isStill()) return 0;
    return frameIndexCompound(FrameRegistry::shared().timeTable(times, count), count, loopStart, t);
}

}  // namespace qm
