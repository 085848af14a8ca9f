#pragma once
#include <array>
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace qm {

class Button;
class Challenge;
class ImageView;
class Label;

// One week of the weekly challenge, from the layout "ChallengeCell": the
// title and week number, six day slots with their state and progress, the
// weekday names (the seventh collects), three rewards with one indicator per
// completed day each needs, and the collect buttons. Tapping a day or a reward
// explains it in an alert.
class ChallengeCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "challengeCell";
    static void registerLayoutClass();

    ChallengeCell();
    const char* className() const override { return "ChallengeCell"; }
    const LayoutBindings& layoutBindings() const override;
    void awakeFromNib() override;

    void setupWithChallenge(std::shared_ptr<Challenge> challenge);
    const std::shared_ptr<Challenge>& challenge() const { return challenge_; }

    std::string getImgForChallengeDay(int day) const;
    std::string dayScoreChallenge(int day) const;
    // The two week digit pictures; the second is empty for weeks 1 to 9.
    std::pair<std::string, std::string> weekNumberForChallengeDigit() const;
    static std::string rewardImageStatus(int status);
    void toggleRewardIndicatorStatus(int reward, int status);
    void setRewardIndicators(int completedDays);
    void highlightDayIsActive(int day, bool active);
    void adjustDayLabels();

    // What tapping day d (1 to 6) or reward i (0 to 2) says; empty: nothing.
    std::string dayMessage(int day) const;
    std::string rewardMessage(int reward) const;
    void pressedDay(int day);
    void pressedReward(int reward);
    void pressedDay1(View* = nullptr) { pressedDay(1); }
    void pressedDay2(View* = nullptr) { pressedDay(2); }
    void pressedDay3(View* = nullptr) { pressedDay(3); }
    void pressedDay4(View* = nullptr) { pressedDay(4); }
    void pressedDay5(View* = nullptr) { pressedDay(5); }
    void pressedDay6(View* = nullptr) { pressedDay(6); }
    void pressedReward1(View* = nullptr) { pressedReward(0); }
    void pressedReward2(View* = nullptr) { pressedReward(1); }
    void pressedReward3(View* = nullptr) { pressedReward(2); }
    void collectRewards(View* sender = nullptr);

    std::shared_ptr<Label> titleLabel;
    std::array<std::shared_ptr<ImageView>, 6> imgDay{}, dayHighlight{};
    std::array<std::shared_ptr<Label>, 6> counterDay{};
    std::array<std::shared_ptr<Label>, 7> labelDay{};
    std::shared_ptr<ImageView> weekDigit1Img, weekDigit2Img;
    std::shared_ptr<ImageView> reward1Img1, reward2Img1, reward2Img2, reward3Img1, reward3Img2, reward3Img3;
    std::array<std::shared_ptr<Label>, 3> rewardLabel{};
    std::array<std::shared_ptr<ImageView>, 3> rewardIcon{};
    std::shared_ptr<Button> bigRewardButton, smallRewardButton;
    std::shared_ptr<View> calendarView, prizeView;
    std::shared_ptr<ImageView> backgroundImg;

private:
    std::vector<ImageView*> indicatorsOf(int reward) const;
    int completedDays() const;
    std::shared_ptr<Challenge> challenge_;
};

}  // namespace qm
