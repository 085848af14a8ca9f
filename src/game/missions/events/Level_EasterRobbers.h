#pragma once
#include <array>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Two thieves run across a bridge among fifteen strolling people; both must
// die before they leave it on the right. The scope is left as it is: a loud
// miss frightens the strollers.
class Level_EasterRobbers : public Level {
public:
    Level_EasterRobbers();

    // Out on the right before this is no escape yet.
    static constexpr double kEscapeAfter = 7.0;
    static constexpr float kBridgeY = 0.33f;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0.2f}; }
    void drawBackGround() override;
    void drawMasks() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool enemyEscaped() override;
    void checkAchievement() override;

    bool killedSecondGuyFirst() const { return killedSecondGuyFirst_; }
    const std::shared_ptr<Human>& criminalA() const { return criminalA_; }
    const std::shared_ptr<Human>& criminalB() const { return criminalB_; }
    // humanA to humanO.
    const std::array<std::shared_ptr<Human>, 15>& bystanders() const { return bystanders_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminalA_, criminalB_;
    std::array<std::shared_ptr<Human>, 15> bystanders_;
    bool killedSecondGuyFirst_ = false;
};

}  // namespace qm
