#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Two partners in crime talk in an alley while their bodyguard patrols it,
// seeing only the side he faces. With the lent silenced scope all three must
// fall before he sees one of them dead or fleeing; anyone leaving the alley
// loses too. Winning with the bodyguard killed first earns the achievement.
class Level_Security : public Level {
public:
    Level_Security();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    double DT() override { return 1.0; }
    QM_STORY_LENT_SILENCED_SCOPE

    void checkForDeath(Point p) override;
    void logic(double dt) override;
    // He sees the partners on the side he faces.
    void visionLogic() override;
    // The alarm: he sees a partner dead or fleeing.
    bool timeHasElapsed() override;
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    std::string timeHasElapsedComment() override { return "You've raised their alarms."; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminalA() const { return criminalA_; }
    const std::shared_ptr<Human>& criminalB() const { return criminalB_; }
    const std::shared_ptr<Human>& security() const { return security_; }
    bool killedBodyGuardFirst() const { return killedBodyGuardFirst_; }

private:
    // Once the bodyguard lies dead while both partners live, for good.
    void noteBodyGuardFirst();

    StoryMissionForm form_;
    std::shared_ptr<Human> criminalA_, criminalB_, security_;
    bool killedBodyGuardFirst_ = false;
};

}  // namespace qm
