#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A bank robbed at night, seen through night vision. One robber hides behind
// the counter and peeks out now and then; after twelve seconds (or once he is
// shot) he ducks away and his accomplices run out of the bank one by one. Every
// runner must fall before the last one is out of sight.
class Level_NightVisionBank : public Level {
public:
    Level_NightVisionBank();

    // The steps of the bank's night, kept in `levelState`.
    enum State : int32_t { kHiding = 0, kRunnerComesOut = 1, kWaiting = 2, kLastRunnerOut = 3, kOver = 4 };
    // The hiding robber stays at least this long before he may vanish.
    static constexpr double kHideUntil = 12.0;
    // He vanishes only in the hidden part of his phone cycle, its first seconds.
    static constexpr double kHiddenPart = 2.0;
    // The phone cycle he peeks in: its frame times summed in single precision.
    static float peekCycle();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindowFrame() override { drawWindowFrameNightVision(); }
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0}; }
    double DT() override { return 1.0; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool timeHasElapsed() override;
    std::string timeHasElapsedComment() override { return "You've alerted them!"; }
    void checkAchievement() override;

    int32_t levelState() const { return state_; }
    int32_t escapees() const { return escapees_; }
    float nextRunnerTime() const { return nextTime_; }
    bool providesAchievement() const { return provideAchievement_; }
    const std::shared_ptr<Human>& hidingRobber() const { return hidingRobber_; }
    const std::shared_ptr<Human>& escapingRobber() const { return escapingRobber_; }
    const std::shared_ptr<Human>& dummy() const { return dummy_; }
    // Every runner that came out so far, in order.
    const std::vector<std::shared_ptr<Human>>& runners() const { return runners_; }

private:
    void hide(double t);
    void sendRunner(double t);

    StoryMissionForm form_;
    std::shared_ptr<Human> hidingRobber_, escapingRobber_, dummy_;
    std::vector<std::shared_ptr<Human>> runners_;
    bool drawsStarted_ = false;
    int32_t state_ = kHiding;
    bool provideAchievement_ = false;
    int32_t escapees_ = 0;
    float nextTime_ = 0;
};

}  // namespace qm
