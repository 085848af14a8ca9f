#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A theatre box seen from the stage: the president watches the play while an
// assassin creeps in from the right behind the curtain and shoots him three
// times; three spectators sit in the front row below. The silenced scope is
// lent. The assassin's death saves the president; each kill of him, however
// late, earns the achievement.
class Level_Osmark : public Level {
public:
    Level_Osmark();

    // The president shot by the assassin.
    static constexpr int32_t kResultPresidentKilled = 26;
    static constexpr float kAchievementX = 0.55f;

    std::vector<std::string> texturesArray() const override;
    // The box in five layers with the cast between them; nothing is left for the masks.
    void drawBackGround() override;
    void drawMasks() override {}
    void drawWindowFrame() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0.2f, -0.5f}; }
    double DT() override { return 1.5; }
    QM_STORY_LENT_SILENCED_SCOPE

    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    std::string targetLabel() override { return "PROTECT"; }
    bool shouldShowSpecialTarget() override { return true; }
    Text specialTargetName() override { return "briefing_Osmark"; }
    Text commentForGameResult(int32_t code) override;
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& vitima() const { return vitima_; }
    const std::shared_ptr<Human>& assassino() const { return assassino_; }
    // Spectators A, B and C.
    const std::shared_ptr<Human>& spectator(int i) const { return spectators_.at(size_t(i)); }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> vitima_, assassino_;
    std::array<std::shared_ptr<Human>, 3> spectators_;
};

}  // namespace qm
