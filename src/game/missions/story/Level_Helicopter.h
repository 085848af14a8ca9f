#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Boris carries a suitcase of blackmail money across a windy heliport, far
// away, to the helicopter on the pad at the left. He is lost once he reaches
// it, or once, scared by a shot, he has run back to where he started. The
// mission needs a scope with wind and distance aids. A kill within seven
// seconds earns the achievement.
class Level_Helicopter : public Level {
public:
    Level_Helicopter();

    static constexpr double kAchievementSeconds = 7.0;
    static constexpr double kMarkerDelay = 2.0;
    // His hit centre's x at the helicopter, and back at his start (only after kBackAfter s).
    static constexpr float kPadX = -1.18f;
    static constexpr float kStartX = -0.1f;
    static constexpr double kBackAfter = 4.0;
    static constexpr int32_t kSuitcaseStyle = 10;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindDistanceHelper() override;
    float zoom0() override { return 1.6f; }
    Point posicaoCamera0() override { return {-0.5f, 0.6f}; }
    double DT() override { return 1.0; }

    // The scopes that take wind and distance into account.
    bool hasEquippedRequiredWeapon() override;
    static bool hasEquippedRequiredWeaponByWeapoinType(int32_t type);

    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text commentForGameResult(int32_t code) override;
    Text tutorComment() override;

    void checkAchievement() override;

    const std::shared_ptr<Human>& businessman() const { return businessman_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> businessman_;
};

}  // namespace qm
