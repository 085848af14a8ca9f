/*
 * Turns a time into a frame index and draws that frame, mirrored or not, at a given width. The
 * draw functions first cut the count to the frames available, then ask an index function, which
 * cuts it again to the times available. An index of -1 or a null frame draws nothing.
 */
#include "game/engine/MirroredSprites.h"

#include <cmath>

#include "game/engine/SpriteQuads.h"

namespace qm {
namespace {

// Scratch vertices shared by the mirrored routines.
float mirroredVertices[8];

}  // namespace

// Only the side on which the edges fall changes with flip; the vertical edges of the strip keep
// their order. With a frame 0.5 wide, ax 0.125 and width 1, k is 2: unflipped, the edges are x -
// 0.25 and x + 0.75; flipped, they are x + 0.25 and x - 0.75. The frame's width must not be zero,
// since k divides by it.
void verticesFromTexCoordAndXSize(float out[8], const FrameRecord& f, bool flip, float x, float y, float width) {
    const float w = f[4] - f[0];
    const float h = f[3] - f[1];
    const float ax = f[8], ay = f[9];
    const float k = width / w;
    const float s = flip ? -1.0f : 1.0f;
    const float left = x - s * k * ax;
    const float right = x + s * k * (w - ax);
    const float upper = y + k * ay;
    const float lower = y - k * (h - ay);
    out[0] = left;  out[1] = upper;
    out[2] = left;  out[3] = lower;
    out[4] = right; out[5] = upper;
    out[6] = right; out[7] = lower;
}

void drawWithXSize(const FrameRecord& f, float x, float y, bool flip, float width) {
    verticesFromTexCoordAndXSize(mirroredVertices, f, flip, x, y, width);
    // The first eight floats of the record are the texture corners in strip order. They are the
    // same for both directions, as the mirroring is all in the vertices.
    drawQuadStrip(mirroredVertices, f.data());
}

// Times {1, 2, 1} give a period of 4, so time 5.5 has phase 1.5 and shows frame 1, whose running
// sum 3 is the first to reach it. Time -0.5 wraps to phase 3.5 and shows frame 2.
int frameIndexLooping(std::span<const float> times, int count, double time) {
    if (count > int(times.size())) count = int(times.size());
    if (count <= 0) return -1;
    float period = 0;
    for (int i = 0; i < count; ++i)
        if (times[size_t(i)] >= 0) period += times[size_t(i)];
    const double phase = time - double(period) * std::floor(time / double(period));
    // Written as a negated test so that a phase that is not a number, which a zero period
    // produces, also ends up here.
    if (!(phase > 0)) return 0;  // also no period at all
    float sum = 0;
    for (int j = 0; j < count; ++j) {
        sum += times[size_t(j)];
        if (sum >= phase) return j;
    }
    return 0;
}

// With four times of 1 and loopStart 2, the opening lasts 2 and shows frames 0 and 1. Time 2.5 is
// then 0.5 into the loop over frames 1 to 3, so frame 1 shows again; time 3.5 shows frame 2.
int frameIndexCompound(std::span<const float> times, int count, int loopStart, double time) {
    if (count > int(times.size())) count = int(times.size());
    if (loopStart <= 1 || loopStart > count) return frameIndexLooping(times, count, time);
    double opening = 0;
    for (int i = 0; i < loopStart; ++i)
        if (times[size_t(i)] >= 0) opening += times[size_t(i)];
    // The period of the whole list is at least the opening's length, so a time from 0 up is not
    // wrapped here.
    if (time < opening) return frameIndexLooping(times, count, time);
    // The loop takes in the opening's last frame again.
    const int first = loopStart - 1;
    const int index = frameIndexLooping(times.subspan(size_t(first)), count - first, time - opening);
    return index < 0 ? -1 : first + index;
}

void drawCompoundAnimation(int count, std::span<const float> times, std::span<const FrameRecord* const> frames,
                           float x, float y, bool flip, int loopStart, double time, float width) {
    if (count > int(frames.size())) count = int(frames.size());
    int index = frameIndexCompound(times, count, loopStart, time);
    if (index >= 0 && frames[size_t(index)]) drawWithXSize(*frames[size_t(index)], x, y, flip, width);
}

void drawAnimation(int count, std::span<const float> times, std::span<const FrameRecord* const> frames, float x,
                   float y, bool flip, double time, float width) {
    if (count > int(frames.size())) count = int(frames.size());
    int index = frameIndexLooping(times, count, time);
    if (index >= 0 && frames[size_t(index)]) drawWithXSize(*frames[size_t(index)], x, y, flip, width);
}

bool drawAnimationOnce(std::span<const FrameRecord* const> frames, int count, std::span<const float> times, float x,
                       float y, bool flip, double time, float width) {
    if (count > int(frames.size())) count = int(frames.size());
    bool ended = false;
    int index = frameIndexOnce(times, count, time, &ended);
    if (index >= 0 && frames[size_t(index)]) drawWithXSize(*frames[size_t(index)], x, y, flip, width);
    // The end is reported even if the last frame is null, but an empty sequence never reports it.
    return ended;
}

}  // namespace qm
