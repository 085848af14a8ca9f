#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A heavier variant of the serial-killer street: thirty armed attackers close
// in on one victim, twenty on foot from both sides and ten by parachute, and
// every one of them is a target. It shares the serial-killer mission's texts,
// reward and achievement flag, has no played flag and sends no first-play
// event.
class Level_ShootoutTeste : public Level {
public:
    Level_ShootoutTeste();

    static constexpr int kOnFoot = 20;
    static constexpr int kByParachute = 10;
    static constexpr int kAttackers = kOnFoot + kByParachute;
    static constexpr double kEscapeAfter = 4.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    double DT() override { return 2.0; }

    void logic(double dt) override;
    void willShootAt(Point) override {}
    bool enemyEscaped() override;
    bool checkShouldSpillBloodWallAtPosition(Point pos);

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }

    void checkAchievement() override;

    const std::array<std::shared_ptr<Human>, kAttackers>& intruder() const { return intruder_; }
    const std::shared_ptr<Human>& victim() const { return victim_; }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, kAttackers> intruder_;
    std::shared_ptr<Human> victim_;
};

}  // namespace qm
