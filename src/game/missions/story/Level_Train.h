#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;
namespace props {
class Train;
}

// Commuters wait on a platform; the train runs in, stands from 4 s to 6 s
// and pulls out, and the commuters have boarded while the pickpocket has
// stepped off behind it. The train stops shots while it stands in front of
// the people. He must die before he leaves the scene, which counts only
// after 8 s. Failing by killing a waiting commuter earns the achievement.
class Level_Train : public Level {
public:
    Level_Train();

    static constexpr double kBoarded = 6.0;
    static constexpr double kEscapeAfter = 8.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.6f}; }
    double DT() override { return 2.0; }

    void logic(double dt) override;
    // Not done while the pickpocket has not stepped off (the kill list is empty until then).
    bool killListDone() override;
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    std::string enemyEscapedComment() override { return "Don't let him escape!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    // The commuters A to E (0 to 4); none once they have boarded.
    const std::shared_ptr<Human>& passenger(int i) const { return passengers_.at(size_t(i)); }
    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<props::Train>& train() const { return train_; }

private:
    StoryMissionForm form_;
    std::array<std::shared_ptr<Human>, 5> passengers_;
    std::shared_ptr<Human> criminal_;
    std::shared_ptr<props::Train> train_;
};

}  // namespace qm
