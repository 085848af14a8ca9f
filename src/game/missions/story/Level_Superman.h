#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;
namespace props {
class PhoneDoor_Superman;
class Phone_Superman;
}  // namespace props

// A prankster calls strangers from a phone booth on a busy pavement: he waits
// in the booth, steps out, steps back in and calls again. Shot while the door
// is shut, his body stays hidden in the booth and earns the achievement.
// Scared by a miss, he runs off to the right.
class Level_Superman : public Level {
public:
    Level_Superman();

    // He is in the booth while his x is at most this.
    static constexpr float kBoothX = -0.81f;
    // Seconds in the booth while the door is shut, and while the booth stands half open.
    static constexpr double kDoorShutFrom = 0.5, kDoorShutTo = 2.2;
    static constexpr double kAjarFrom = 0.45, kAjarTo = 2.25;
    // Dead right of this, his blood runs on the pavement.
    static constexpr float kGroundBloodX = -0.6f;
    static constexpr double kNoEscapeSeconds = 2.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    double DT() override;

    void logic(double dt) override;
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override;
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<props::PhoneDoor_Superman>& phoneDoor() const { return phoneDoor_; }
    const std::shared_ptr<props::Phone_Superman>& phoneLeft() const { return phoneLeft_; }
    const std::shared_ptr<props::Phone_Superman>& phoneCobrirReacao() const { return phoneCobrirReacao_; }
    // Game time at which he last went into the booth.
    double referencia() const { return referencia_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_;
    std::shared_ptr<props::PhoneDoor_Superman> phoneDoor_;
    std::shared_ptr<props::Phone_Superman> phoneLeft_, phoneCobrirReacao_;
    // The booth is timed on the mission's clock, so pauses and slow frames keep it in step with him.
    double referencia_ = 0;
    bool bodyHidden_ = false;
};

}  // namespace qm
