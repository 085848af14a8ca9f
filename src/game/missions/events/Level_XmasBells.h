#pragma once
#include <array>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/BlinkingLayer.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;
class Light;

// Christmas puzzle with no shooting allowed. A thief paces back and forth by the
// presents; ringing the three bells behind the guard makes him turn round, and
// the trick is to have him facing the presents whenever the thief goes by.
class Level_XmasBells : public Level {
public:
    Level_XmasBells();

    static constexpr float kRelativeSize = 1.8f;
    static constexpr float kSize = kRelativeSize * 0.4f;
    static constexpr float kGiftPositionX = -0.1f;
    static constexpr float kGuardY = -1.0f;
    // Standing this close to the gifts he watches them whichever way he faces.
    static constexpr double kWatchingRadius = 0.15;
    static constexpr BlinkWave kBellGlow{1.2f, 2.0f, 0.2f, 0.7f};
    // The bells' places for shots, left to right.
    static constexpr std::array<Point, 3> kBellPositions{{{-1.1f, -0.4f}, {-0.1f, -0.4f}, {0.9f, -0.4f}}};

    std::shared_ptr<Aim> aimWithRadiusPos(float radius, Point pos) override {
        return StoryMissionForm::lentSilencedScope(radius, pos);
    }
    // Every scope is silenced here, whatever its kind.
    void modifyAim() override;
    std::vector<std::string> texturesArray() const override;
    float zoom0() override { return 1.0f; }
    Point posicaoCamera0() override { return {0.1f, -0.8f}; }
    double DT() override { return 2.0; }
    void drawBackGround() override;
    void drawMasks() override;
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override;
    std::string killedAnInnocentComment() override { return "Don't kill anyone!"; }
    std::string timeOfReactionHasElapsedComment() override { return "Gifts stolen!"; }
    void checkAchievement() override;

    // Once per crossing of the gifts by the thief, either way.
    bool justReachedGift();
    bool guardIsWatching() const;
    // A bell rang at x: behind a living guard it sends a new guard walking
    // towards it from where he stood.
    void checkIfShouldSendGuardToTheOtherSide(float bellX);

    const std::shared_ptr<Human>& guard() const { return guard_; }
    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<Human>& dummy() const { return dummy_; }
    const std::array<std::shared_ptr<Light>, 3>& bells() const { return bells_; }
    // When each bell's ring was handled; below 0 until then.
    const std::array<float, 3>& justShotSinos() const { return justShot_; }
    bool criminalIsOnTheRightOfTheGift() const { return criminalIsOnTheRightOfTheGift_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> guard_, criminal_, dummy_;
    std::array<std::shared_ptr<Light>, 3> bells_;
    std::array<float, 3> justShot_{-1.0f, -1.0f, -1.0f};
    bool criminalIsOnTheRightOfTheGift_ = true;
};

}  // namespace qm
