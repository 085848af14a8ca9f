#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A robber paces at a bank entrance in the wind while passers-by walk and
// stand at the bank and right in front of the camera, six of them drawn large
// and last, hiding him; nothing stops a shot through them. He must die before
// he leaves the scene. The easier levels get the aiming marker after 4 s.
// Failing the mission with three people dead earns the achievement.
class Level_Obstruction : public Level {
public:
    Level_Obstruction();

    static constexpr double kMarkerDelay = 4.0;
    static constexpr int32_t kAchievementDead = 3;
    static constexpr size_t kNearPeople = 6;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawWindDistanceHelper() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }

    // At once: he starts in the scene.
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_;
};

}  // namespace qm
