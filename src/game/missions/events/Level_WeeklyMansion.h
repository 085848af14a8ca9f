#pragma once
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/missions/events/WeeklyMission.h"

namespace qm {


// The weekly mansion: three marked targets before the mansion's gate, two
// walking in from the right and one standing, among a few passers-by, in the
// wind. Every ordinary scope is lent the wind-and-distance one.
class Level_WeeklyMansion : public Level {
public:
    Level_WeeklyMansion();

    static constexpr WeeklyCrowd::Numbers kCrowd{5, 7, -2.5f, 2.5f, -1.1f, -0.85f, 1.1f, 0.4f};

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    std::shared_ptr<Aim> aimWithRadiusPos(float radius, Point pos) override;

    void logic(double) override { crowd_.step(*this); }
    bool enemyEscaped() override { return weekly_.escaped(*this, {intruder_, intruder2_, intruder3_}); }
    QM_WEEKLY_MISSION(weekly_)

    const std::shared_ptr<Human>& intruder() const { return intruder_; }
    const std::shared_ptr<Human>& intruder2() const { return intruder2_; }
    const std::shared_ptr<Human>& intruder3() const { return intruder3_; }
    const WeeklyCrowd& crowd() const { return crowd_; }

private:
    WeeklyMission weekly_;
    WeeklyCrowd crowd_{kCrowd};
    std::shared_ptr<Human> intruder_, intruder2_, intruder3_;
};

}  // namespace qm
