#pragma once
#include <span>

#include "game/engine/FrameRegistry.h"

// Sprite routines with a mirror flag: characters face east or west, so their
// frames are drawn mirrored about the anchor on demand. The caller binds the
// texture and sets colour and blending; these only build the quad and draw it.
namespace qm {

// The quad of frame f, mirrored about the vertical line through the anchor when flip is set.
void verticesFromTexCoordAndXSize(float out[8], const FrameRecord& f, bool flip, float x, float y, float width);
void drawWithXSize(const FrameRecord& f, float x, float y, bool flip, float width);
// The frame of a looping animation at time seconds.
void drawAnimation(int count, std::span<const float> times, std::span<const FrameRecord* const> frames, float x,
                   float y, bool flip, double time, float width);
// The frame of an animation that plays once and holds its last frame; true once it has run through.
bool drawAnimationOnce(std::span<const FrameRecord* const> frames, int count, std::span<const float> times, float x,
                       float y, bool flip, double time, float width);

// An animation with an opening: frames 1 to loopStart play once, then frames
// loopStart to count loop for ever (a loop start of 0 or 1 loops them all).
void drawCompoundAnimation(int count, std::span<const float> times, std::span<const FrameRecord* const> frames,
                           float x, float y, bool flip, int loopStart, double time, float width);

// The frame a looping animation shows at time (negative times are left out of
// the period); -1 when there is no frame to show.
int frameIndexLooping(std::span<const float> times, int count, double time);
// The frame (from 0) the animation with an opening shows at time; -1 when none.
int frameIndexCompound(std::span<const float> times, int count, int loopStart, double time);

}  // namespace qm
