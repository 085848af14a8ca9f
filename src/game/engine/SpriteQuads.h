#pragma once
#include <span>

#include "game/engine/FrameRegistry.h"

// The quad routines every scene drawing goes through: a frame record, an anchor
// point and a width in scene units make a textured quad, drawn with the texture
// bound beforehand (an ImageManager binder) and the current colour. Each routine
// rewrites its own static vertex array on every call (main thread only).
namespace qm {

// The quad of frame f with its anchor on (x, y), s scene units wide, in strip order.
void verticesFromTexCoordAndXSize(float out[8], const FrameRecord& f, float x, float y, float s);
void drawWithXSize(const FrameRecord& f, float x, float y, float s);
// The same quad turned by a degrees counter-clockwise about (x, y).
void drawWithXSizeRotated(const FrameRecord& f, float x, float y, float s, float a);
// The whole bound texture, anchored at its centre, turned by a degrees.
void drawWithXSizeRotated(float x, float y, float s, float a);
// The quad of frame f with its anchor on (x, y), xSize scene units wide and
// yMultiplier times as tall as the frame's own proportions make it, mirrored
// about (x, y) sideways and upside down as asked; in strip order.
void verticesFromTexCoordxSizeyMultiplier(float out[8], const FrameRecord& f, float x, float y, float xSize,
                                          float yMultiplier, bool mirrorX, bool mirrorY);
// That quad turned by `angle` degrees counter-clockwise about the point half
// its height above (x, y), the middle of its upper edge when the anchor is the
// centre (a spotlight hanging from its lamp): the drawn corners.
void verticesRotatedAroundTop(float out[8], const FrameRecord& f, float x, float y, float xSize, float yMultiplier,
                              float angle, bool mirrorX, bool mirrorY);
void drawWithXSizeRotatedAroundTop(const FrameRecord& f, float x, float y, float xSize, float yMultiplier,
                                   float angle, bool mirrorX, bool mirrorY);
// Draws the frame of a sequence that plays once and then holds its last frame;
// true once the sequence has run through.
bool drawAnimationOnce(std::span<const FrameRecord* const> frames, std::span<const float> times, int n, double t,
                       float x, float y, float s);
// The whole bound texture stretched over the w x h rectangle centred on (x, y).
void drawRectangle2(float x, float y, float w, float h);
// The same rectangle filled with a colour, untextured; the colour is opaque white afterwards.
void drawRectangleColor(float x, float y, float w, float h, float r, float g, float b, float a);

// The frame a one-shot sequence shows at time t: the last one once the sum of
// the times is reached, else the first whose running sum reaches the phase.
// Logs a negative time on every call. -1 when there is no frame to show.
int frameIndexOnce(std::span<const float> times, int n, double t, bool* ended = nullptr);
// Draws one textured four-vertex strip through the platform's graphics.
void drawQuadStrip(const float vertices[8], const float texCoords[8]);

}  // namespace qm
