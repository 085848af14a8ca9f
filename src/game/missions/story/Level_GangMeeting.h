#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Three mobster heads meet at a car in front of a café; all three must die
// before one of them runs off the scene. Each stands there twice, the copy on
// his own spot. Killing first the one who jumps for cover, then the others,
// earns the achievement.
class Level_GangMeeting : public Level {
public:
    Level_GangMeeting();

    // Past this x the wall behind the standing mobster takes his blood.
    static constexpr float kWallStartX = 0.6f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0}; }

    void logic(double dt) override;
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& tHumanA() const { return tHumanA_; }
    const std::shared_ptr<Human>& tHumanB() const { return tHumanB_; }
    const std::shared_ptr<Human>& tHumanC() const { return tHumanC_; }
    const std::shared_ptr<Human>& tHumanAaux() const { return tHumanAaux_; }
    const std::shared_ptr<Human>& tHumanBaux() const { return tHumanBaux_; }
    const std::shared_ptr<Human>& tHumanCaux() const { return tHumanCaux_; }
    bool killedRightGuyFirst() const { return killedRightGuyFirst_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> tHumanA_, tHumanB_, tHumanC_, tHumanAaux_, tHumanBaux_, tHumanCaux_;
    bool killedRightGuyFirst_ = false;
};

}  // namespace qm
