#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;
namespace props {
class Car;
}

// A night outside a recording studio: a car brings a musician and his wife
// home, and a fan who asked for an autograph that day walks up to shoot him.
// The fan must die first; passers-by, the wife and the musician must not. The
// couple get out of the car a second after it stops; until then they are not
// there to be hit. Two passers-by shot before the car arrives earn the achievement.
class Level_Brevan : public Level {
public:
    Level_Brevan();

    // The car drives in for stopTime seconds, stands kStanding seconds, then drives off.
    static constexpr double kStanding = 4.0;
    static constexpr double kCoupleAfterStop = 1.0;
    static constexpr float kCarVx = -0.7f, kCarVy = -0.027f;
    static constexpr int32_t kAchievementDead = 2;

    std::vector<std::string> texturesArray() const override;
    // The street and its second layer a little higher, both behind the people.
    void drawBackGround() override;
    void drawWindowFrame() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    double DT() override { return 2.0; }

    void willShootAt(Point) override {}
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    std::string targetLabel() override { return "PROTECT"; }
    bool shouldShowSpecialTarget() override { return true; }
    Text specialTargetName() override { return "briefing_brevan"; }
    std::string killedAnInnocentComment() override { return "That was mean!"; }
    std::string innocentWasKilledComment() override { return "You let him die!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text tip() override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& musician() const { return musician_; }
    const std::shared_ptr<Human>& wife() const { return wife_; }
    const std::shared_ptr<Human>& executorA() const { return executorA_; }
    // Passers-by A, B and C (0 to 2).
    const std::shared_ptr<Human>& innocent(int i) const { return innocents_.at(size_t(i)); }
    const std::shared_ptr<props::Car>& carArriving() const { return carArriving_; }
    float stopTime() const { return stopTime_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> musician_, wife_, executorA_;
    std::array<std::shared_ptr<Human>, 3> innocents_;
    std::shared_ptr<props::Car> carArriving_;
    float stopTime_ = 4.5f;
};

}  // namespace qm
