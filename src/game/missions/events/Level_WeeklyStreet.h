#pragma once
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/missions/events/WeeklyMission.h"

namespace qm {


// The weekly street: one marked target walks in from the right through a crowd
// of sixty walkers, whose death paints the shop fronts only where a wall
// stands behind him.
class Level_WeeklyStreet : public Level {
public:
    Level_WeeklyStreet();

    static constexpr WeeklyCrowd::Numbers kCrowd{60, 60, -3.0f, 3.0f, -1.14f, -1.0f, 1.5f, 0.36f};
    // Where a wall stands behind the target's line.
    static constexpr WeeklyMission::XInterval kWalls[] = {{0.44f, 1.27f}, {-1.18f, -0.1f}, {-2.18f, -1.43f}};

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }

    void logic(double dt) override;
    bool enemyEscaped() override { return weekly_.escaped(*this, {intruder_}); }
    QM_WEEKLY_MISSION(weekly_)

    const std::shared_ptr<Human>& intruder() const { return intruder_; }
    const WeeklyCrowd& crowd() const { return crowd_; }

private:
    WeeklyMission weekly_;
    WeeklyCrowd crowd_{kCrowd};
    std::shared_ptr<Human> intruder_;
};

}  // namespace qm
