#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;
namespace props {
class CarWithStickInside;
}

// A drunk driver crosses the street in front of a cafe while six people stand,
// talk and walk on the far pavement. Shot, he stops with blood on his window;
// let through, he is gone off the left. Two bystanders dead while he still
// drives (or three dead in all) earn the achievement.
class Level_CarMoving : public Level {
public:
    Level_CarMoving();

    static constexpr float kCarSpeed = -0.9f;
    static constexpr int32_t kAchievementDead = 2;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0}; }

    void logic(double dt) override;
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // The driver.
    const std::shared_ptr<Human>& tHumanD() const { return driver_; }
    // The bystanders A, B, C, E, F and G.
    const std::shared_ptr<Human>& bystander(int i) const { return bystanders_.at(size_t(i)); }
    const std::shared_ptr<props::CarWithStickInside>& car() const { return car_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> driver_;
    std::array<std::shared_ptr<Human>, 6> bystanders_;
    std::shared_ptr<props::CarWithStickInside> car_;
};

}  // namespace qm
