#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Christmas mission: Santa climbs down into a house and an assassin approaches
// from one side, out of sight behind a wall until he steps past it.
class Level_XmasChimney : public Level {
public:
    Level_XmasChimney();

    // Shots cannot harm Santa until he is past this x inside the house.
    static constexpr double kSantaVulnerableFromX = 0.1;
    // The gunman is hidden behind the wall until past this x.
    static constexpr double kGunmanVisibleFromX = -0.9;
    // Killed before passing this x, he was shot as soon as he appeared.
    static constexpr double kAchievementX = -0.68;

    std::shared_ptr<Aim> aimWithRadiusPos(float radius, Point pos) override {
        return StoryMissionForm::lentSilencedScope(radius, pos);
    }
    // Every scope is silenced here, whatever its kind.
    void modifyAim() override;
    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {-0.53f, 0.92f}; }
    double DT() override { return 3.0; }
    void drawBackGround() override;
    void drawMasks() override;
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    std::string innocentWasKilledComment() override { return "I can't believe it!"; }
    void checkAchievement() override;

    bool soundStarted() const { return soundStarted_; }
    const std::shared_ptr<Human>& santa() const { return santa_; }
    const std::shared_ptr<Human>& criminal() const { return criminal_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> santa_, criminal_;
    bool soundStarted_ = false;
};

}  // namespace qm
