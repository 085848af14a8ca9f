#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A scammer takes his Sunday walk along a graffiti wall from the left edge to
// the right. Shot once he has passed the wall, he leaves it clean, which earns
// the achievement.
class Level_Walk : public Level {
public:
    Level_Walk();

    // The hit centre's x past which the wall behind him is left clean.
    static constexpr float kWallEndX = 0.05f;
    static constexpr double kNoEscapeSeconds = 2.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }

    void logic(double dt) override;
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
};

}  // namespace qm
