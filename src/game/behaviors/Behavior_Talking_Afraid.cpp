/*
 * Plays two animations in turn for the beret style. The change of part happens while drawing: the
 * draw that ends part A stores the clock, and the draws after it run part B from that moment.
 */
#include "game/behaviors/Behavior_Talking_Afraid.h"

#include "game/behaviors/SpriteAnimation.h"
#include "game/engine/Character.h"

namespace qm {
namespace {

const SpriteAnimation kPartA{"tc_talking_afraid_beret_A", "tpf_talking_afraid_beret_A", 33};
const SpriteAnimation kPartB{"tc_talking_afraid_beret_B", "tpf_talking_afraid_beret_B", 32};
constexpr int32_t kStyleBeret = 2;

}  // namespace

std::shared_ptr<Behavior_Talking_Afraid> Behavior_Talking_Afraid::atDirSize(int32_t dir, float size) {
    auto made = std::make_shared<Behavior_Talking_Afraid>();
    made->initWithDirSize(dir, size);
    return made;
}

// Both fields go back together, since the stored time only has meaning once part A is over.
void Behavior_Talking_Afraid::init() {
    Behavior::init();
    finished_part_A = false;
    time_part_A_finished = 0;
}

void Behavior_Talking_Afraid::drawTalk(Character& character, bool flip) {
    if (character.style() != kStyleBeret) return;
    ImageManager& images = ImageManager::sharedImageManager();
    const Point p = character.pos();
    const double t = drawTimer();
    if (!finished_part_A) {
        images.bind_talking_afraid_beret_A();
        if (kPartA.drawOnce(p.x, p.y, flip, t, character.size())) {
            finished_part_A = true;
            time_part_A_finished = t;
        }
        return;
    }
    images.bind_talking_afraid_beret_B();
    // Part B needs a clock that starts at zero: if part A ended at 3.3, a draw at 4.0 shows part B
    // at 0.7.
    kPartB.drawOnce(p.x, p.y, flip, t - time_part_A_finished, character.size());
}

}  // namespace qm
