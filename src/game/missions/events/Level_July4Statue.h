#pragma once
#include <cstdint>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Character;
class Human;

// Independence Day mission on the statue's crown: two terrorists, and only a
// thin strip of the crown is in view. Kill both before one of them gets out of it.
class Level_July4Statue : public Level {
public:
    Level_July4Statue();

    static constexpr float kBoundX = 1.0f;
    static constexpr double kGraceSeconds = 2.0;

    std::vector<std::string> texturesArray() const override;
    float zoom0() override { return 1.0f; }
    Point posicaoCamera0() override { return {-1.0f, 0.9f}; }
    double DT() override { return 2.0; }
    // No streaks and no multi-kills here.
    void willShootAt(Point) override { ++nShots_; }
    void drawBackGround() override;
    void drawMasks() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    // Ends the mission 2 s after a first reaction, which the engine never stamps:
    // kept, it never fires.
    bool timeHasElapsed() override;
    // A living terrorist out of the crown's stretch has escaped (one shot dead
    // as he flees past its edge has not).
    bool enemyEscaped() override;
    void checkAchievement() override;

    // Out of the crown's stretch: the person's own x beyond ±1.0 (not its hit area).
    static bool isOutOfBounds(const std::shared_ptr<Character>& character);

    const std::shared_ptr<Human>& intruder() const { return intruder_; }
    const std::shared_ptr<Human>& intruder2() const { return intruder2_; }
    bool killedRightGuyFirst() const { return killedRightGuyFirst_; }
    int32_t nShots() const { return nShots_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> intruder_, intruder2_;
    bool killedRightGuyFirst_ = false;
    int32_t nShots_ = 0;
};

}  // namespace qm
