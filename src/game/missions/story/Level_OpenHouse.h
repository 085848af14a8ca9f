#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// An outlaw dressed as a cowboy crosses a rooftop among four others, half
// hidden by the roof's parapet. He must fall before he reaches its far side.
// A win within three seconds earns the achievement.
class Level_OpenHouse : public Level {
public:
    Level_OpenHouse();

    // After kEscapeAfter seconds he has escaped once his hit centre is at kEscapeX or beyond.
    static constexpr double kEscapeAfter = 5.0;
    static constexpr float kEscapeX = -0.1f;
    static constexpr double kAchievementWithin = 3.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override { return 1.6f; }
    Point posicaoCamera0() override { return {-0.5f, 0.6f}; }
    double DT() override { return 2.5; }

    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    // A loss says he must not escape, except a bystander shot, which keeps the engine's word.
    Text commentForGameResult(int32_t code) override;
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& businessman() const { return businessman_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> businessman_;
};

}  // namespace qm
