#pragma once
#include <array>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Three alien fugitives creep across a moonlit hillside while three armed
// agents run in below to shoot them. The player protects the fugitives: every
// agent must fall before his shots do.
class Level_ET : public Level {
public:
    Level_ET();

    // Each agent's hit target is this many times its base size.
    static constexpr float kAgentGrowthStep = 1.4f;
    static constexpr int32_t kAchievementShots = 2;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindowFrame() override { drawWindowFrameNightVision(); }
    // The reverse of most missions: closer in game mode 0.
    float zoom0() override;
    Point posicaoCamera0() override { return {-0.4f, 0.6f}; }
    double DT() override { return 1.0; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    void startSound() override;
    void stopSound() override;
    // Counts the shots; no streaks are kept.
    void willShootAt(Point) override { ++nShots_; }

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    std::string targetLabel() override { return "PROTECT"; }
    bool shouldShowSpecialTarget() override { return true; }
    Text specialTargetName() override { return std::string("briefing_et"); }
    std::string killedAnInnocentComment() override { return "That was mean!"; }
    std::string innocentWasKilledComment() override { return "R.I.P."; }
    void checkAchievement() override;

    int32_t nShots() const { return nShots_; }
    const std::shared_ptr<Human>& innocent(int i) const { return innocents_.at(size_t(i)); }
    const std::shared_ptr<Human>& executor(int i) const { return executors_.at(size_t(i)); }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, 3> innocents_, executors_;
    int32_t nShots_ = 0;
};

}  // namespace qm
