#pragma once
#include <optional>

#include "core/RunLoop.h"
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class CriminalAndHostageDrawer;
class Human;

// A bank robber holds a hostage in front of him; the pair is one sprite. The
// player has one shot: the robber alone wins, the hostage, both or nobody
// lose, and after five seconds the robber shoots her himself. Both dead earns
// the achievement.
class Level_Bank : public Level {
public:
    Level_Bank();
    ~Level_Bank() override;

    static constexpr double kNervousAfter = 5.0;
    static constexpr double kRevolverDelay = 0.4;
    // The robber shot the hostage after a miss.
    static constexpr int32_t kResultScared = 26;
    static constexpr int32_t kResultBoth = 12;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    // The background, the pair drawn for the result, the scope and the frame.
    void draw() override;
    float zoom0() override { return 1.6f; }
    Point posicaoCamera0() override { return {-0.5f, 0.6f}; }
    double DT() override { return 2.9; }

    // This mission's own loss rules stand in for the engine's.
    void checkForLossAfterShooting() override;
    void checkForLossInLogic() override;
    static void playRevolverSound();

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    std::string killedAnInnocentComment() override { return "You killed the hostage!"; }
    Text tipForGameResult(int32_t code) override;

    void checkAchievement() override;

    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<Human>& victim() const { return victim_; }
    const std::shared_ptr<CriminalAndHostageDrawer>& criminalAndHostageDrawer() const { return drawer_; }
    // The revolver's delayed call while it waits.
    std::optional<TimerId> revolverCall() const { return revolverCall_; }

private:
    void setResultAndTellTheDrawer(int32_t code);

    StoryMissionForm form_;
    std::shared_ptr<Human> criminal_, victim_;
    std::shared_ptr<CriminalAndHostageDrawer> drawer_;
    std::optional<TimerId> revolverCall_;
};

}  // namespace qm
