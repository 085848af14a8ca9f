#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;
namespace props {
class CarTarvin;
}

// An open car carries the president and his driver from the right to the left
// along a square lined with twenty-five cheering spectators. An assassin waits
// at a window and shoots the president once eight seconds have passed; the
// player must find him and kill nobody else. A shot, or the president's death,
// panics the crowd: the cheering turns to screams, the car speeds up, and once
// the president is dead everybody flees. Two dead besides the car's passengers
// earn the achievement, whatever the result.
class Level_Tarvin : public Level {
public:
    Level_Tarvin();

    static constexpr int kGroups = 5, kPerGroup = 5;
    static constexpr float kCarSpeed = -0.4f, kPanicCarSpeed = -1.2f;
    static constexpr int32_t kAchievementDead = 2;

    std::vector<std::string> texturesArray() const override;
    // The square's back, the assassin at his window, then the square's front over him.
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0.7f, -0.7f}; }
    // The result screen follows the driver: 3 s, or 0.5 s once he is dead or gone off the left.
    double DT() override;
    void stopSound() override;

    // Counts the shots; this mission keeps no streaks.
    void willShootAt(Point p) override;
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    std::string targetLabel() override { return "PROTECT"; }
    bool shouldShowSpecialTarget() override { return true; }
    Text specialTargetName() override { return "briefing_tarvin"; }
    std::string innocentWasKilledComment() override { return "The president was killed!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // Spectator `letter` (0 for A to 4 for E) of group 1 to 5.
    const std::shared_ptr<Human>& spectator(int group, int letter) const {
        return spectators_.at(size_t((group - 1) * kPerGroup + letter));
    }
    const std::shared_ptr<Human>& motorista() const { return motorista_; }
    const std::shared_ptr<Human>& presidente() const { return presidente_; }
    const std::shared_ptr<Human>& sniper() const { return sniper_; }
    const std::shared_ptr<props::CarTarvin>& car() const { return car_; }
    const std::shared_ptr<props::CarTarvin>& carMask() const { return carMask_; }
    int32_t nShots() const { return nShots_; }
    int32_t nDead() const { return nDead_; }
    bool playedPanic() const { return played_panic_; }
    bool playedCheer() const { return played_cheer_; }
    // Whether the crowd panics this frame.
    bool panics() const;

private:
    int32_t countDead() const;

    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, kGroups * kPerGroup> spectators_;
    std::shared_ptr<Human> motorista_, presidente_, sniper_;
    std::shared_ptr<props::CarTarvin> car_, carMask_;
    int32_t nShots_ = 0;
    int32_t nDead_ = 0;
    float timeToKill_ = 8.0f;
    bool played_panic_ = false;
    bool played_cheer_ = false;
};

}  // namespace qm
