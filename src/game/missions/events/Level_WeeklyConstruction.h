#pragma once
#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/missions/events/WeeklyMission.h"

namespace qm {


// The weekly building site: four marked targets on the scaffold's middle deck,
// two standing and two walking, among workers above and below; a worker runs
// across the top deck from the start. Everyone falls backwards.
class Level_WeeklyConstruction : public Level {
public:
    Level_WeeklyConstruction();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {-0.7f, 0.8f}; }
    double DT() override { return 3.0; }

    bool enemyEscaped() override { return weekly_.escaped(*this, {humanA_, humanB_, humanC_, humanD_}); }
    QM_WEEKLY_MISSION(weekly_)

    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    const std::shared_ptr<Human>& humanC() const { return humanC_; }
    const std::shared_ptr<Human>& humanD() const { return humanD_; }
    const std::shared_ptr<Human>& suspect() const { return suspect_; }
    const std::shared_ptr<Human>& criminal() const { return criminal_; }

private:
    WeeklyMission weekly_;
    std::shared_ptr<Human> criminal_, humanA_, humanB_, humanC_, humanD_, humanE_, humanF_, suspect_;
};

}  // namespace qm
