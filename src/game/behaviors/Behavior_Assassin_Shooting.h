#pragma once
#include "game/behaviors/StraightRun.h"

namespace qm {

// The assassin at the end of his path firing two shots; the second kills his victim. Frozen
// on its last frame after 1.9 s.
// Its step and drawing come with the behaviour's own work; so far it holds what
// the character factories set.
class Behavior_Assassin_Shooting : public StraightRun<Behavior_Assassin_Shooting> {
public:
    void init() override {
        Behavior::init();
        duration_ = 1.9;
    }
    const std::shared_ptr<Character>& victim() const { return victim_; }
    void setVictim(std::shared_ptr<Character> victim) { victim_ = std::move(victim); }
    int32_t shots_fired() const { return shots_fired_; }
    Point dPosEast() const override { return {0.065f, 0.1f}; }
    Point dPosWest() const override { return {-0.065f, 0.1f}; }
    bool isRunning() const override { return true; }

private:
    int32_t shots_fired_ = 0;
    std::shared_ptr<Character> victim_;
};

}  // namespace qm
