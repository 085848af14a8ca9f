#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/events/LightPuzzleForm.h"

namespace qm {

class Character;

// Five criminals in the lamp's light on the left who all notice any kill:
// as many as possible with the first shot, then the runners.
class Level_LightSuperGang : public Level {
public:
    Level_LightSuperGang();

    static constexpr int32_t kAchievementShots = 2;
    // East of this the runners are in the dark.
    static constexpr float kLitTo = -0.2f;

    QM_LIGHT_PUZZLE_FORM(form_)
    std::vector<std::string> texturesArray() const override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    void willShootAt(Point) override { ++nShots_; }
    bool enemyEscaped() override;
    Text tipForGameResult(int32_t) override { return form_.story().texts().tip; }
    void checkAchievement() override;
    void drawBackGround() override;
    void drawCast();
    void drawMasks() override;
    void drawWindowFrame() override { LightPuzzleForm::drawWindowFrame(*this); }

    int32_t nShots() const { return nShots_; }
    const std::shared_ptr<Character>& target(size_t i) const { return targets_[i]; }

private:
    LightPuzzleForm form_;
    std::shared_ptr<Character> targets_[5];
    int32_t nShots_ = 0;
};

}  // namespace qm
