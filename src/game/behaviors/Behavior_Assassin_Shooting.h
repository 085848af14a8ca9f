#pragma once
#include "game/behaviors/FugitiveRun.h"

namespace qm {

// The assassin standing at the end of his path firing two revolver shots, at 0.8 s and 1.5 s;
// the second kills his victim, if he has one. It never ends: the firing plays once and the
// assassin stays on its frame at 1.9 s (its duration, used for nothing else).
class Behavior_Assassin_Shooting : public FugitiveRun<Behavior_Assassin_Shooting> {
public:
    static const FugitiveLook& look();

    void init() override {
        Behavior::init();
        duration_ = 1.9;
        shots_fired_ = 0;
        victim_ = nullptr;
    }
    Point dPosEast() const override { return {0.065f, 0.1f}; }
    Point dPosWest() const override { return {-0.065f, 0.1f}; }

    void didStart(Character& character) override {
        shots_fired_ = 0;
        FugitiveRun::didStart(character);
    }
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    // The firing, its clock held at the duration.
    void drawCharacterDir(Character& character, int32_t dir) override;

    const std::shared_ptr<Character>& victim() const { return victim_; }
    void setVictim(std::shared_ptr<Character> victim) { victim_ = std::move(victim); }
    int32_t shots_fired() const { return shots_fired_; }

private:
    int32_t shots_fired_ = 0;
    std::shared_ptr<Character> victim_;
};

}  // namespace qm
