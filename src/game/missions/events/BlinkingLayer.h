#pragma once
#include "game/missions/story/StoryMissionForm.h"
#include "platform/Geometry.h"

namespace qm {

// A layer of lights that blinks on a trapezoid wave: full alpha `max` around the
// middle of each period, `min` around its start and end, a linear fade between.
// The larger the margin, the longer it rests at either end.
struct BlinkWave {
    float period, margin, min, max;

    // The phase within the period at game time t, worked in single precision.
    float phaseAt(double t) const;
    // The alpha at a phase of the period (a caller may round its phase its own way).
    double alphaAtPhase(float phase) const;
    double alphaAt(double t) const { return alphaAtPhase(phaseAt(t)); }

    // The two drawing steps: blend by source alpha with the colour white at the
    // wave's alpha; then draw the bound texture whole, centred at p, `width`
    // wide, and restore the premultiplied blending and opaque white.
    static void fadeTo(double alpha);
    static void drawAndUnfade(Point p, float width);
    // A whole blinking layer at game time t: the fade, the texture, the draw.
    void draw(StoryMissionForm::TextureBinder bind, Point p, float width, double t) const;
};

// The flash of a shot prop (a bell, an egg): it grows to twice the scene's
// size 0.2 s after the shot and is gone at 0.4 s.
struct GlowFlash {
    static constexpr double kDuration = 0.4;
    // The flash's width `since` seconds after the shot; 0 outside the flash.
    static float widthAt(double since, float bgSize);
    // Draws the flash (the "glow" picture) centred at p; false once it is over.
    static bool draw(Point p, double since, float bgSize);
};

}  // namespace qm
