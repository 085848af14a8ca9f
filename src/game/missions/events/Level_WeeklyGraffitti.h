#pragma once
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/missions/events/WeeklyMission.h"

namespace qm {


// The weekly graffiti wall: one marked target walks in from the left along the
// wall through a crowd of sixty that thins before any walker comes.
class Level_WeeklyGraffitti : public Level {
public:
    Level_WeeklyGraffitti();

    static constexpr WeeklyCrowd::Numbers kCrowd{60, 40, -4.0f, 4.0f, -0.7f, -0.55f, 1.5f, 0.4f};
    static constexpr double kGraceSeconds = 5.0;
    // The wall stands behind him left of this x.
    static constexpr float kWallEndX = 0.05f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }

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
