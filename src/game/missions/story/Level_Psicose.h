#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A girl showers behind a curtain while a killer walks in from the left past
// the bathroom's windows; about five seconds in he shoots her. He is drawn
// behind the window wall, so he shows only through its openings. Shooting
// him at the first window earns the achievement.
class Level_Psicose : public Level {
public:
    Level_Psicose();

    // The girl's death, by his hand: a result of this mission's own.
    static constexpr int32_t kResultGirlKilled = 26;
    // Left of this x the killer is still at the first window.
    static constexpr float kFirstWindowX = -0.5f;

    std::vector<std::string> texturesArray() const override;
    // Girl, curtain, killer, window wall, tinted frame.
    void draw() override;
    void drawBackGround() override;
    void drawCortina();
    void drawMasks() override;
    void drawWindowFrame() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0.6f, 0}; }
    double DT() override { return 2.0; }
    void startSound() override;
    void stopSound() override;
    QM_STORY_LENT_SILENCED_SCOPE

    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    bool shouldShowSpecialTarget() override { return true; }
    Text specialTargetName() override { return "briefing_psycho"; }
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& vitima() const { return vitima_; }
    const std::shared_ptr<Human>& assassino() const { return assassino_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> vitima_, assassino_;
};

}  // namespace qm
