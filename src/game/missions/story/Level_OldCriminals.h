#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// Three old criminals by the phone booth, slowed by age: once one of them has
// shuffled off the scene after four seconds they are gone. A passer-by and a
// talker are innocents. A win with exactly two shots, misses counted, earns
// the achievement.
class Level_OldCriminals : public Level {
public:
    Level_OldCriminals();

    static constexpr int32_t kAchievementShots = 2;
    static constexpr double kEscapeAfter = 4.0;
    static constexpr double kMarkerDelay = 4.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawWindDistanceHelper() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    double DT() override { return 2.5; }

    void willShootAt(Point) override { ++nShots_; }
    bool enemyEscaped() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }

    void checkAchievement() override;

    int32_t nShots() const { return nShots_; }
    const std::shared_ptr<Human>& oldManA() const { return oldManA_; }
    const std::shared_ptr<Human>& oldManB() const { return oldManB_; }
    const std::shared_ptr<Human>& oldManC() const { return oldManC_; }
    const std::shared_ptr<Human>& tHumanA() const { return tHumanA_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> oldManA_, oldManB_, oldManC_, tHumanA_, humanA_;
    int32_t nShots_ = 0;
};

}  // namespace qm
