#pragma once
#include <array>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;
namespace props {
class CarStreetRacer;
class CarStreetRacerBack;
}  // namespace props

// Two racers speed down a night street past four spectators. Both must fall
// before either gets away; a shot racer's car rolls slowly on.
class Level_StreetRacing : public Level {
public:
    Level_StreetRacing();

    // The cars' speeds along x: racing, racing once anybody lies dead, and
    // rolling on with the driver shot.
    static constexpr float kFirstCarSpeed = -0.9f, kFirstCarPanicSpeed = -1.35f;
    static constexpr float kSecondCarSpeed = -1.1f, kSecondCarPanicSpeed = -1.65f;
    static constexpr float kShotCarSpeed = -0.5f;
    // The race music starts on the first frame after this.
    static constexpr double kMusicAt = 3.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawWindowFrame() override { drawWindowFrameNightVision(); }
    float zoom0() override;
    Point posicaoCamera0() override { return {-0.1f, -0.6f}; }
    // A spectator shot: the result screen waits longer, so both racers may still fall.
    double DT() override { return myResult == 8 ? 4.0 : 1.0; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    void logic(double dt) override;
    void startSound() override;
    void stopSound() override;
    // No streaks or multi-kills are counted in the race.
    void willShootAt(Point) override {}

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool enemyEscaped() override;
    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal1() const { return criminal1_; }
    const std::shared_ptr<Human>& criminal2() const { return criminal2_; }
    const std::shared_ptr<Human>& spectator(int i) const { return spectators_.at(size_t(i)); }
    const std::shared_ptr<props::CarStreetRacerBack>& car1() const { return car1_; }
    const std::shared_ptr<props::CarStreetRacer>& car2() const { return car2_; }
    bool killedInnocentFirst() const { return killedInnocentFirst_; }
    bool startedSound() const { return startedSound_; }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, 4> spectators_;
    std::shared_ptr<Human> criminal1_, criminal2_;
    std::shared_ptr<props::CarStreetRacerBack> car1_;
    std::shared_ptr<props::CarStreetRacer> car2_;
    bool killedInnocentFirst_ = false;
    bool startedSound_ = false;
};

}  // namespace qm
