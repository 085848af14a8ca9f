#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// The mayor and the governor chat over the radio at a cafe table. Any shot
// that does not drop them both raises the alarm; one shot through both wins.
// The script has no achievement, record key or first-play event.
class Level_Cafe : public Level {
public:
    Level_Cafe();

    // The cafe is drawn as a square of this side around kSceneCentre.
    static constexpr float kSceneSide = 6.0f;
    static constexpr Point kSceneCentre = {0, 1};

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    double DT() override { return 4.0; }

    bool raisedAlarms() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    const std::shared_ptr<Human>& jack() const { return jack_; }
    const std::shared_ptr<Human>& john() const { return john_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> jack_, john_;
};

}  // namespace qm
