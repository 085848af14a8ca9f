#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

// A cop cornered in the hotel. The script was never given its cast: with
// nobody to kill the first shot, wherever it lands, wins, and its
// second-shot achievement is never paid.
class Level_Cornered : public Level {
public:
    Level_Cornered();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    double DT() override { return 4.0; }

    void willShootAt(Point) override {}

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override {}

private:
    StoryMissionForm form_;
};

}  // namespace qm
