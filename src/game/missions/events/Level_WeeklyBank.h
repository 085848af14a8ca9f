#pragma once
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/missions/events/WeeklyMission.h"

namespace qm {


// The weekly bank: one marked target walks past the bank's front through a
// crowd of forty, a thousand metres off in a strong wind. Every ordinary
// scope is lent the wind-and-distance one.
class Level_WeeklyBank : public Level {
public:
    Level_WeeklyBank();

    static constexpr WeeklyCrowd::Numbers kCrowd{40, 40, -3.0f, 3.0f, -1.3f, -0.8f, 1.5f, 0.4f};

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    std::shared_ptr<Aim> aimWithRadiusPos(float radius, Point pos) override;

    void logic(double) override { crowd_.step(*this); }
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
