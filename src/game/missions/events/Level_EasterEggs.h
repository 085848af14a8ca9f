#pragma once
#include <array>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Egg;

// Eggs ride three conveyor belts in a factory and drop off their ends; the
// four radioactive ones must be shot before they fall out of the picture, and
// shooting any other egg loses the mission.
class Level_EasterEggs : public Level {
public:
    Level_EasterEggs();

    static constexpr double kGraceSeconds = 3.0;
    // A radioactive egg alive below this has fallen out of the picture.
    static constexpr float kFallenY = -1.5f;
    static constexpr float kBeltWidth = 1.8f;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override { return 1.0f; }
    Point posicaoCamera0() override { return {0.2f, 0}; }
    double DT() override { return 1.5; }
    void modifyAim() override { StoryMissionForm::silenceCurrentScope(); }
    void drawBackGround() override;
    void drawMasks() override;
    // A taller frame than the other missions'.
    void drawWindowFrame() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    bool timeHasElapsed() override;
    std::string killedAnInnocentComment() override { return "Wrong egg!"; }
    std::string timeHasElapsedComment() override { return "You missed an egg!"; }
    void checkAchievement() override;

    // eggA to eggP; B, F, I and M are radioactive.
    const std::array<std::shared_ptr<Egg>, 16>& eggs() const { return eggs_; }
    std::array<std::shared_ptr<Egg>, 4> radioactiveEggs() const { return {eggs_[1], eggs_[5], eggs_[8], eggs_[12]}; }
    float justShotEgg() const { return justShotEgg_; }
    Point posShotEgg() const { return posShotEgg_; }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Egg>, 16> eggs_;
    float justShotEgg_ = -1.0f;
    Point posShotEgg_{0, 0};
};

}  // namespace qm
