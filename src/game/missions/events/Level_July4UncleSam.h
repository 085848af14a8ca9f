#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Independence Day mission: someone dressed as Uncle Sam strolls down the street
// with a gunman behind him, who opens fire after roughly ten seconds. Save him by
// taking the gunman out first.
class Level_July4UncleSam : public Level {
public:
    Level_July4UncleSam();

    static constexpr int32_t kStyleUncleSam = 54;
    static constexpr double kGraceSeconds = 4.0;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    // No streaks and no multi-kills here.
    void willShootAt(Point) override { ++nShots_; }
    void logic(double dt) override;
    void drawBackGround() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    std::string targetLabel() override { return "PROTECT"; }
    bool shouldShowSpecialTarget() override { return true; }
    Text specialTargetName() override { return std::string("briefing_uncleSam"); }
    // Any innocent the player shoots is put down to Uncle Sam.
    std::string killedAnInnocentComment() override { return "You killed Uncle Sam!"; }
    std::string innocentWasKilledComment() override { return "Uncle Sam was killed!"; }
    // Ends the mission 2 s after a first reaction, which the engine never stamps:
    // kept, it never fires.
    bool timeHasElapsed() override;
    bool enemyEscaped() override;
    void checkAchievement() override;

    // The stretches of the street with a wall behind them.
    static bool checkShouldSpillBloodWallAtPosition(Point p);

    const std::shared_ptr<Human>& uncleSam() const { return uncleSam_; }
    const std::shared_ptr<Human>& intruder() const { return intruder_; }
    // upA, upB, upC, humanC, humanE.
    const std::array<std::shared_ptr<Human>, 5>& passersBy() const { return passersBy_; }
    int32_t nShots() const { return nShots_; }
    bool enableAchievement() const { return enableAchievement_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> uncleSam_, intruder_;
    std::array<std::shared_ptr<Human>, 5> passersBy_;
    int32_t nShots_ = 0;
    bool enableAchievement_ = false;
};

}  // namespace qm
