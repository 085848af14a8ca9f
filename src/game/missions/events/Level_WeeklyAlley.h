#pragma once
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/missions/events/WeeklyMission.h"

namespace qm {


// The weekly alley: three marked targets stand among a post, a car and the
// rubbish bins (props that stop no shot). One of them hides behind the bins
// when scared, which ends the mission as an escape.
class Level_WeeklyAlley : public Level {
public:
    Level_WeeklyAlley();

    // Left of this x tHumanA has reached the bins.
    static constexpr float kHidingX = -0.5f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }

    bool enemyEscaped() override;
    QM_WEEKLY_MISSION(weekly_)

    const std::shared_ptr<Human>& tHumanA() const { return tHumanA_; }
    const std::shared_ptr<Human>& tHumanB() const { return tHumanB_; }
    const std::shared_ptr<Human>& tHumanC() const { return tHumanC_; }

private:
    WeeklyMission weekly_;
    std::shared_ptr<Human> tHumanA_, tHumanB_, tHumanC_;
};

}  // namespace qm
