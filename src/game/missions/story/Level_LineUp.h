#pragma once
#include <string_view>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A gang of nine, named Alpha to India, parades along the steps in single
// file, in alphabetical order. Only the fourth, Delta, is the target; once he
// is down the rest of the gang is easier to hit, and three of them dead earn
// the achievement. Played by the easier-levels groups only.
class Level_LineUp : public Level {
public:
    Level_LineUp();

    // The gang's walks and runs are the same in every play: drawn from a generator of their own with this seed.
    static constexpr uint64_t kGangSeed = 19351;
    static constexpr int32_t kGangCount = 9;
    static constexpr int32_t kTargetIndex = 3;
    // The gang's targets grow by this much once the target is down.
    static constexpr float kGrowthAfterTarget = 2.0f;
    // The gang starts outside the scene: it cannot be gone before this.
    static constexpr double kGoneNotBefore = 2.0;

    // The code word of the ICAO spelling alphabet at index i ("Alpha" at 0, "Zulu"
    // at 25); empty outside the alphabet.
    static std::string_view codeWord(int32_t index);

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.4f}; }
    double DT() override { return 6.0; }

    void logic(double dt) override;
    // The whole gang out of the scene, once the gang has had time to come in.
    bool timeHasElapsed() override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::vector<std::shared_ptr<Human>>& gang() const { return gang_; }
    const std::vector<std::shared_ptr<Human>>& bystanders() const { return bystanders_; }
    const std::shared_ptr<Human>& humanC() const { return humanC_; }
    const std::shared_ptr<Human>& target() const { return gang_[size_t(targetIndex_)]; }
    int32_t targetIndex() const { return targetIndex_; }
    bool targetDown() const { return targetDown_; }

private:
    StoryMissionForm form_;
    std::vector<std::shared_ptr<Human>> gang_;
    std::vector<std::shared_ptr<Human>> bystanders_;
    std::shared_ptr<Human> humanC_;
    int32_t targetIndex_ = kTargetIndex;
    bool targetDown_ = false;
};

}  // namespace qm
