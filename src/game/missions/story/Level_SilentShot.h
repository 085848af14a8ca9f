#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A faucet thief dashes across a building site, along the lower walkway to
// the west, then the upper one to the east, and so on: four crossings, and
// after the fourth he is gone. A kill on his first crossing earns the achievement.
class Level_SilentShot : public Level {
public:
    Level_SilentShot();

    static constexpr int32_t kLastAppearance = 4;
    // The first run has not ended before this many seconds.
    static constexpr double kFirstRunSeconds = 2.5;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0.3f}; }
    double DT() override { return myResult == 1 ? 3.0 : 0.5; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }

    // A thief gone off one side comes back on the other walkway.
    void logic(double dt) override;
    bool timeHasElapsed() override { return nAppearances_ > kLastAppearance; }

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // The thief of the crossing under way.
    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    int32_t nAppearances() const { return nAppearances_; }
    float x() const { return x_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_;
    float x_ = 3.0f;  // the half-width of his run
    int32_t nAppearances_ = 1;
};

}  // namespace qm
