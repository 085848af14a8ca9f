#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A fraudulent teacher leads his seven pupils across the scene on a school
// tour. The pupils cannot be hit, and everyone sees everyone: a kill scatters
// the class. He must die before he walks out of the scene on the right; shot
// on the very verge of leaving, he earns the achievement.
class Level_School : public Level {
public:
    Level_School();

    static constexpr double kNoEscapeSeconds = 5.0;
    static constexpr int kPupils = 7;
    // How far inside the right bound (beyond his hit area's width) the verge begins.
    static constexpr float kVerge = 0.2f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }

    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;
    // The teacher's hit centre lies within the verge of the right bound.
    bool teacherOnTheVerge();

    const std::shared_ptr<Human>& criminalA() const { return criminalA_; }
    // Pupils 1 to 7.
    const std::shared_ptr<Human>& pupil(int number) const { return pupils_.at(size_t(number - 1)); }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminalA_;
    std::array<std::shared_ptr<Human>, kPupils> pupils_;
};

}  // namespace qm
