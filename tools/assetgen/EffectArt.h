#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Figure.h"
#include "Poses.h"

namespace qm::assetgen {

// The frames that are not people: blood, flashes, explosions, dust, water,
// markers and the vehicles some people sit in.
class EffectArt {
public:
    static void drawCell(Canvas& cell, const std::string& art, const Style& style, const FrameInput& frame,
                         const nlohmann::json& anim);
    // A fireball at t (0 flash .. 1 gone) filling a square of side w pixels centred on c.
    static void explosion(Canvas& canvas, Vec2 c, float w, float t, uint32_t seed);
    // A car seen from the side, facing east, in a cell of width w (units: cell fractions).
    static void car(Canvas& cell, const Color& body, float tilt, float smoke, bool convertible);
};

}  // namespace qm::assetgen
