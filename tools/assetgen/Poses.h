#pragma once
#include <string>
#include <vector>

#include "Figure.h"

namespace qm::assetgen {

// Which frame of an animation is being drawn.
struct FrameInput {
    int index = 0;  // 0-based
    int count = 1;
    // Fraction through a looping animation (index / count).
    float loop() const { return count > 0 ? float(index) / float(count) : 0; }
    // Fraction through a one-shot animation (0 at the first frame, 1 at the last).
    float once() const { return count > 1 ? float(index) / float(count - 1) : 1; }
};

// The movements people make, by name ("walk", "die_back", ...): each gives the
// pose of one frame of its animation.
class Poses {
public:
    static bool has(const std::string& name);
    static Pose make(const std::string& name, const FrameInput& frame);
    static std::vector<std::string> names();
};

}  // namespace qm::assetgen
