#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A crowd invades the building site; the boss among them, Mr. Mess, carries
// the suitcase. He is gone once he is off the scene after four seconds. The
// man running along the upper level is an innocent, yet shooting him pays the
// achievement while it loses the mission.
class Level_Construction : public Level {
public:
    Level_Construction();

    static constexpr double kEscapeAfter = 4.0;
    static constexpr double kMarkerDelay = 4.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindDistanceHelper() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0.3f}; }
    double DT() override { return 1.5; }

    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<Human>& suspect() const { return suspect_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_, suspect_;
};

}  // namespace qm
