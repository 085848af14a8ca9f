#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/RunLoop.h"
#include "ui/AlertViewDelegate.h"

namespace qm {

class Button;
class ImageView;
class Label;
class LayoutBindings;
class ShopEventListener;
class View;

// One prize of a wheel: its kind and how it shows.
struct WheelReward {
    int32_t type = 2;
    std::string description, icon, wheel, selected;
};

// The pure rules of the prize wheels, apart from any screen.
namespace wheel_rules {

// How the stop press is bent: never lose nor the hard prize, always lose,
// never the hard prize, or left alone.
enum class Steering { None, Win, Lose, NoHard };

// What a stop position gives: 0 lost, 1 easy, 2 medium, 3 hard; and the sector 1..6 (0 when lost).
struct Stop {
    int prize = 0;
    int sector = 0;
};

constexpr double kTurnSeconds = 0.8;  // one whole turn, never slowing down
constexpr int kLadderSlots = 8;
// The ladder's kinds, from the least to the most valuable prize.
constexpr std::array<int, kLadderSlots> kLadderKinds = {0, 1, 2, 4, 3, 5, 7, 6};

// Fills the texts and images of reward.type; any other kind stays as it is.
void completeRewardInformation(WheelReward& reward);
// The fraction of the current turn after elapsed seconds.
double turnFraction(double elapsed);
// x in [realMin, realMax] taken linearly onto [shownMin, shownMax].
double linearMap(double x, double realMin, double realMax, double shownMin, double shownMax);
// The steered stop position (degrees under the pointer) for the position h at the stop press.
double steer(double h, Steering mode);
// The prize under the pointer at position theta (degrees).
Stop classify(double theta);
// Whether the wheel, at fraction p of its turn, has reached the stop target t.
bool reachesTarget(double p, double t);
// The kinds of the easy, medium and hard prize from the preferred slots, the
// ladder's availability, the fallbacks, exclusions and the ordering.
std::array<int, 3> chooseKinds(std::array<bool, kLadderSlots> available, std::array<int, 3> preferred);
// "Wait 3h 05m to collect 3 coins" / "Wait 59m 09s to collect 3 coins".
std::string countdownText(double remainingSeconds, int coins);

// The discount wheel of the bonus round (one turn a second, four prize sectors):
// the stop position for the phase c of the stop tap, the discount and the lit image there.
double bonusRoundTarget(double c);
int bonusRoundDiscount(double p);
const char* bonusRoundLitImage(double p);

}  // namespace wheel_rules

// The prize wheel both bonus screens show: its outlets, motion, stop, prizes,
// result panels, blinking and discount offer. A screen derives from it beside
// its overlay base, includes bindings() in its own layout bindings and answers
// the few questions in which the screens differ.
class PrizeWheel : public AlertViewDelegate {
public:
    PrizeWheel();
    ~PrizeWheel() override;
    PrizeWheel(const PrizeWheel&) = delete;
    PrizeWheel& operator=(const PrizeWheel&) = delete;

    // The wheel's outlets and actions (clickedGet, clickedDone).
    static const LayoutBindings& bindings();

    // Fresh prizes, the start button, the prize list shown (the re-arm of a shown wheel).
    void armWheel();
    // The start press's motion: the wheel turns from now.
    void startWheel();
    // The stop press: the steered target the wheel runs on to.
    void stopWheel();
    void stopTimers();  // the wheel's timer, the delayed re-arm and the blinks

    void clickedGet(View* sender = nullptr);
    void clickedDone(View* sender = nullptr);
    void alertViewClickedButtonAtIndex(AlertView& alert, int buttonIndex) override;
    void enterWaitingState();
    void finishWaitingState();

    // The state of a round: armed (not started), turning (started, no result yet).
    bool isArmed() const { return spinStarted < 0 && spinStopped < 0; }
    bool isTurning() const { return spinStarted >= 0 && !resultShown_; }
    bool isStopping() const { return spinStopped >= 0 && !resultShown_; }

    // Public for the screens' tests.
    void updateChapterToBeUnlocked();
    void choosePossibleRewards();
    void updateIconsAndDescriptions();
    void updateWheel();
    void drawWheel(double angle);
    void checkWheel();
    void handleSpinEnded(double angle);
    void handleLost();
    void handleWon(int kind);
    void performAnimation();
    void toggleWheel();

    double spinStarted = -1, spinStopped = -1;
    double porcentagemExibida = -1;
    bool wheelON = false;
    WheelReward rewardEasy, rewardMedium, rewardHard;
    int selected = 0, rewardSelected = -1, chapterToBeUnlocked = -1;
    double lastAngle = 0;  // where the wheel was last drawn (radians)

    std::shared_ptr<ImageView> wheel, reward1, reward2, reward3, reward4, reward5, reward6;
    std::shared_ptr<ImageView> icon_reward1, icon_reward2, icon_reward3;
    std::shared_ptr<Button> bt_spin, bt_get, bt_done;
    std::shared_ptr<View> rewardList, rewardResult, rewardOffer, vi_loading;
    std::shared_ptr<Label> lb_reward1, lb_reward2, lb_reward3, lb_resultTitle, lb_resultText, lb_offerTitle,
        lb_offerText;

protected:
    // What the screens answer apart.
    virtual wheel_rules::Steering steeringAtStop() const = 0;
    virtual std::array<int, 3> preferredSlots(bool randomBit) const = 0;
    virtual void storeResult(int result) = 0;  // 0 lost, 1 easy, 2 medium, 3 hard
    virtual std::string lostText() const = 0;
    virtual void roundOver() = 0;   // 5 s after a result without an offer
    virtual void offerLeft() = 0;   // "Leave screen" on the offer
    virtual std::weak_ptr<ShopEventListener> purchaseListener() = 0;

    void buyProductWithUnlocked(const std::string& productId, bool owned);
    std::shared_ptr<ImageView> sectorView(int sector) const;
    const WheelReward& rewardOfSector(int sector) const;
    void fadeToPanel(const std::shared_ptr<View>& panel);
    void scheduleRoundOver();

private:
    TimerId timer_ = 0, roundOverTimer_ = 0;
    std::array<TimerId, 5> blinkTimers_{};
    bool resultShown_ = false;
    double now() const;
};

}  // namespace qm
