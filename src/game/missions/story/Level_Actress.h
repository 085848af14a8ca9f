#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A psychopath chases a film actress down the hotel front. He must die before
// he catches up or runs off; she must not. He comes in from out of sight, so
// his being out of the scene counts only after 4 s. Killing him with the
// second shot, after one miss, earns the achievement.
class Level_Actress : public Level {
public:
    Level_Actress();

    static constexpr double kEscapeAfter = 4.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }

    // Counts the shots; this mission keeps no streaks.
    void willShootAt(Point) override { ++nShots_; }
    void logic(double dt) override;
    bool enemyEscaped() override;
    // Whether a death at x paints the hotel's wall.
    static bool checkShouldSpillBloodWallAtPosition(Point pos);

    QM_STORY_MISSION_FORM(form_)
    std::string enemyEscapedComment() override { return "You let the psycho escape!!"; }
    std::string killedAnInnocentComment() override { return "Ops.. you killed a superstar!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& psycho() const { return psycho_; }
    const std::shared_ptr<Human>& actress() const { return actress_; }
    int32_t nShots() const { return nShots_; }
    bool enableAchievement() const { return enableAchievement_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> psycho_, actress_;
    int32_t nShots_ = 0;
    bool enableAchievement_ = false;
};

}  // namespace qm
