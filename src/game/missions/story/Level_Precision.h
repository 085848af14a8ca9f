#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Gary takes a lonely walk over the bridge a thousand metres away and runs
// once he notices a shot. He is gone for good once he is off the scene after
// seven seconds; a kill within three seconds earns the achievement.
class Level_Precision : public Level {
public:
    Level_Precision();

    static constexpr double kAchievementSeconds = 3.0;
    static constexpr double kEscapeAfter = 7.0;
    static constexpr double kMarkerDelay = 4.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindDistanceHelper() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0.2f}; }
    double DT() override { return 1.5; }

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
