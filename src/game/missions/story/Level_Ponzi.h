#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// The first mission: a swindler stands on a hotel balcony and never reacts,
// so only a kill ends it. A kill within five seconds earns the achievement.
class Level_Ponzi : public Level {
public:
    Level_Ponzi();

    static constexpr double kAchievementSeconds = 5.0;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    double DT() override { return Level::DT(); }

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text tutorComment() override;
    Text tutorComment2() override;

    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> humanA_;
};

}  // namespace qm
