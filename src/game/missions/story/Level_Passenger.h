#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;
namespace props {
class Train;
}

// Trains come and go on one line past a platform. The target gets off the
// first train a little after four seconds, among the passengers, and boards
// the fourth; a train standing in front of him stops the shot. Killing him and
// a passenger earns the achievement.
class Level_Passenger : public Level {
public:
    Level_Passenger();

    // He and passenger C come off the first train in this window of game time.
    static constexpr double kArrivalFrom = 4.0, kArrivalTo = 12.0;
    // Passenger B boards in the first window, passenger C in the second.
    static constexpr double kBoardingBFrom = 12.0, kBoardingBTo = 20.0;
    static constexpr double kBoardingCFrom = 20.0, kBoardingCTo = 28.0;
    // Alive after this, he has boarded the fourth train.
    static constexpr double kGoneAfter = 27.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.6f}; }
    double DT() override { return 2.0; }

    // The trains move; people arrive and board.
    void logic(double dt) override;
    // Not done while he has not arrived: the kill list is empty until then.
    bool killListDone() override;
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // None until he arrives.
    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<Human>& passengerA() const { return passengerA_; }
    // None once boarded (or before arriving, for C).
    const std::shared_ptr<Human>& passengerB() const { return passengerB_; }
    const std::shared_ptr<Human>& passengerC() const { return passengerC_; }
    const std::array<std::shared_ptr<props::Train>, 4>& trains() const { return trains_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> passengerA_, passengerB_, passengerC_, criminal_;
    bool passengerCArrived_ = false;
    std::array<std::shared_ptr<props::Train>, 4> trains_;
};

}  // namespace qm
