#pragma once
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/missions/events/WeeklyMission.h"

namespace qm {


// The weekly stairs: two small marked targets high on the steps, one pacing,
// one standing, and five bystanders below them, seen through the stairs'
// railings.
class Level_WeeklyStairs : public Level {
public:
    Level_WeeklyStairs();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }

    bool enemyEscaped() override { return weekly_.escaped(*this, {humanC_, humanC1_}); }
    QM_WEEKLY_MISSION(weekly_)

    const std::shared_ptr<Human>& humanC() const { return humanC_; }
    const std::shared_ptr<Human>& humanC1() const { return humanC1_; }

private:
    WeeklyMission weekly_;
    std::shared_ptr<Human> humanC_, humanC1_;
};

}  // namespace qm
