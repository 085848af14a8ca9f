#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A short man walks east in a stream of fifteen taller pedestrians crossing a
// bridge both ways. He must die before he leaves the scene, which counts only
// after 7 s. Failing the mission with three people dead earns the achievement.
class Level_Sabotage : public Level {
public:
    Level_Sabotage();

    static constexpr double kEscapeAfter = 7.0;
    static constexpr int32_t kAchievementDead = 3;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0.2f}; }

    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t code) override;

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    // The pedestrians A to O (0 to 14).
    const std::shared_ptr<Human>& human(int i) const { return humans_.at(size_t(i)); }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_;
    std::array<std::shared_ptr<Human>, 15> humans_;
};

}  // namespace qm
