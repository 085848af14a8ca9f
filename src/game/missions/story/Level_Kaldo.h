#pragma once
#include <array>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// An impostor singer dances his hit in a park between four dancers, in front
// of a radio, watched by passers-by. Singer and dancers stand there twice,
// each copy on its twin's spot. Three dancers shot earn the achievement.
class Level_Kaldo : public Level {
public:
    Level_Kaldo();

    static constexpr int32_t kAchievementDancers = 3;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }
    void startSound() override;
    void stopSound() override;

    // Counts the shots; this mission keeps no streaks.
    void willShootAt(Point p) override;
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    bool shouldShowSpecialTarget() override { return true; }
    Text specialTargetName() override { return "briefing_kaldo"; }
    std::string enemyEscapedComment() override { return "You let him run away!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<Human>& criminalaux() const { return criminalaux_; }
    // The dancers A to D and their copies.
    const std::shared_ptr<Human>& dancarina(int i) const { return dancarinas_.at(size_t(i)); }
    const std::shared_ptr<Human>& dancarinaAux(int i) const { return dancarinasAux_.at(size_t(i)); }
    int32_t nShots() const { return nShots_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_, criminalaux_;
    std::array<std::shared_ptr<Human>, 4> dancarinas_, dancarinasAux_;
    int32_t nShots_ = 0;
};

}  // namespace qm
