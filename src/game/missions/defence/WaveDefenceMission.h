#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/engine/Human.h"
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"
#include "ui/AlertViewDelegate.h"

namespace qm {

class AlertView;

// The sides of the valley a wave comes down from.
enum class WaveSide { RightMiddle, LeftMiddle, RightBottom, LeftBottom, RightTop, LeftTop };

// One wave of a schedule: its side, first slot, delay step D, velocity and number.
struct DefenceWave {
    WaveSide side;
    int32_t first;
    int32_t step;
    float velocity;
    int32_t number;
    bool late = false;  // takes the schedule's late-continue shift
};

// What tells one Army mission from another: its size, its night or day scene,
// its waves, its achievement and record flags, its texts.
struct DefenceSchedule {
    int32_t n = 0;  // intruders, the size of the slot table
    bool night = false;
    // Layout used by mission one only: a three-point path, the opening walk at each
    // intruder's own pace, and wave delays adjusted for the speeds.
    bool firstForm = false;
    std::vector<DefenceWave> waves;
    int32_t shotLimit = 0;
    StoryMissionInfo info;
    // The map's "new" flag of the mission, cleared at its first play.
    bool (*newFlag)(const RecordsManager&) = nullptr;
    void (*clearNewFlag)(RecordsManager&) = nullptr;
    // The long missions draw the living all, but of the fallen only those
    // near the front of the attempt: kWindow slots from kWindowBehind below
    // the lowest living one.
    bool drawWindow = false;
    // Their carry-over ramp grows by 0.03 for every rampDivisor kills above
    // rampOffset, from 1.0 to 1.15; a divisor of 0 keeps the family's ramp.
    int32_t rampOffset = 0;
    int32_t rampDivisor = 0;
    // After a late continue the late waves start further away: the steps
    // added to theirs for the carry-over k (none without it).
    int32_t (*lateShift)(int32_t k) = nullptr;
};

// The continue's purchase as the shop makes it, handed in at start-up (the
// missions sit below the shop): buy the edition's continue and answer once,
// true when it was bought; and the weapon offer scheduled after a continue.
struct DefenceStore {
    std::function<void(std::function<void(bool bought)> done)> buyContinue;
    std::function<void()> scheduleFutureOffer;
    static void set(DefenceStore store);
    static DefenceStore& shared();
};

// An Army mission: intruders armed with rifles come down the mountain valley
// in scripted waves towards the fortress at its foot; the player holds the
// lent rapid-fire scope and must kill every one. An intruder that reaches the
// fortress line fires at it and the mission is lost, unless the player plays
// on: the same mission again at once with the kills already made carried over.
class WaveDefenceMission : public Level, public AlertViewDelegate {
public:
    static constexpr float kFortressLine = -1.2f;
    static constexpr float kBreachLine = -0.6f;
    static constexpr int kRing = 10;
    static constexpr double kCarryOverSpentAfter = 2.0;
    static constexpr int32_t kWindow = 60;
    static constexpr int32_t kWindowBehind = 20;
    // The carry-over's mission key: chapter × 100 + mission.
    static int32_t missionKey(int32_t chapter, int32_t mission) { return chapter * 100 + mission; }

    explicit WaveDefenceMission(DefenceSchedule schedule);
    ~WaveDefenceMission() override;

    const DefenceSchedule& schedule() const { return schedule_; }
    int32_t n() const { return schedule_.n; }

    // ---- the waves
    // Every slot's intruder and the attempt's slots in the lists; once, when play begins.
    void buildWaves();
    // A wave's delay for the carry-over k, as passed to its builder.
    float waveDelay(const DefenceWave& wave) const;
    void newWave(WaveSide side, int32_t first, float delay, float velocity, int32_t number);
    void newIntruder(int32_t slot, Point p1, Point p2, Point p3, Point p4, float velocity);
    float lossesFactor() const;
    float carryOverRamp() const;
    // The steps the late waves start later in this attempt.
    int32_t lateShift() const { return lateShift_; }
    // The slots [first, end) of the fallen drawn this frame (drawWindow only).
    std::pair<int32_t, int32_t> drawWindowSlots() const;
    // Every intruder drawn this frame, in drawing order.
    std::vector<std::shared_ptr<Human>> drawnIntruders() const;

    // ---- Level
    bool isMassiveKillMission() const override { return true; }
    bool timeHasElapsed() override { return false; }
    double DT() override { return 3.0; }
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0.5f}; }
    void missionDidStart() override;
    void logic(double dt) override;
    bool checkWarningSouth();
    void willShootAt(Point p) override;
    std::vector<std::string> texturesArray() const override;
    void draw() override;
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindowFrame() override;

    Text tutorCommentWarning() override;
    Text objective() override { return std::string("Kill the intruders before they reach our fortress! I'll lend you my best weapon."); }
    std::string winComment() override { return "You saved our country!"; }
    std::string playerWasKilledComment() override { return "Our territory was invaded!"; }
    Text tipForGameResult(int32_t) override { return std::string("Use the special weapon wisely"); }
    Text missionName() override { return schedule_.info.texts.missionName; }
    Text targetName() override { return schedule_.info.texts.targetName; }
    Text intel() override { return schedule_.info.texts.intel; }
    Text achievementString() override { return schedule_.info.texts.achievement; }
    void checkAchievement() override;
    bool hasAccomplishedAchievement() override { return form_.hasAccomplishedAchievement(); }
    void provideAchievementReward() override { form_.provideAchievementReward(timeOfAchievement_); }
    int32_t achievementReward() override { return form_.achievementReward(); }

    // ---- the end and the continue
    void goFimDaFaseAfterResult() override;
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override;
    void clickedButtonAtIndex(int index);
    void handleOnShopTransactionCompleted();
    void handleOnShopTransactionFailed();
    void playOnMission();

    // ---- state, for the HUD and tests
    int32_t killedLastTime() const { return killedLastTime_; }
    int32_t nShots() const { return nShots_; }
    int32_t nAlive() const { return nAlive_; }
    int32_t shotCounter() const { return shotCounter_; }
    bool isWarning() const { return isWarning_; }
    bool jaOfereceuSave() const { return jaOfereceuSave_; }
    const std::vector<std::shared_ptr<Human>>& intruder() const { return intruder_; }
    const std::vector<int32_t>& jaAumentouTarget() const { return jaAumentouTarget_; }
    const std::array<double, kRing>& timeOfShot() const { return timeOfShot_; }
    const std::array<Point, kRing>& posOfShot() const { return posOfShot_; }
    // The alert open for this attempt, if any.
    const std::shared_ptr<AlertView>& alert() const { return alert_; }
    // The kills of the attempt so far, carried-over ones included ("killed=").
    int32_t killedCount() const { return schedule_.n - nAlive_; }

private:
    DefenceSchedule schedule_;
    StoryMissionForm form_;
    std::vector<std::shared_ptr<Human>> intruder_;  // the table owns every slot's intruder
    std::vector<int32_t> jaAumentouTarget_;
    int32_t killedLastTime_ = 0;
    int32_t lateShift_ = 0;
    int32_t nShots_ = 0;
    int32_t nAlive_ = 0;
    std::array<double, kRing> timeOfShot_{};
    std::array<Point, kRing> posOfShot_{};
    int32_t shotCounter_ = 0;
    bool isWarning_ = false;
    bool jaOfereceuSave_ = false;
    bool purchasing_ = false;
    bool wavesBuilt_ = false;
    std::shared_ptr<AlertView> alert_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the purchase's answer checks it
};

}  // namespace qm
