#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A threatened judge takes a walk down a busy street; an unknown gunman walks
// up to shoot him. Stop the gunman before he fires, and hit neither the judge
// nor the passers-by. The script has no achievement, record key or first-play
// event.
class Level_BodyGuard : public Level {
public:
    Level_BodyGuard();

    // The street is drawn as a square of this side around kSceneCentre.
    static constexpr float kSceneSide = 6.0f;
    static constexpr Point kSceneCentre = {0, 2};
    static constexpr float kSize = 1.08f;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    double DT() override { return 4.0; }

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    const std::shared_ptr<Human>& judge() const { return judge_; }
    const std::shared_ptr<Human>& attacker() const { return attacker_; }
    const std::vector<std::shared_ptr<Human>>& walkers() const { return walkers_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> judge_, attacker_;
    std::vector<std::shared_ptr<Human>> walkers_;
};

}  // namespace qm
