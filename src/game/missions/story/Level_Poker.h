#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// An undercover agent (the client) meets a loan shark at a café table; when
// the shark's angry talk is over he shoots the agent. A shot that scares him
// ends the mission; killing him after scaring him earns the achievement. The
// pair stands there twice, the copies drawn over the first two.
class Level_Poker : public Level {
public:
    Level_Poker();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0}; }

    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    std::string killedAClientComment() override { return "You killed our agent!"; }
    std::string clientWasKilledComment() override { return "Our agent was killed!"; }
    std::string timeOfReactionHasElapsedComment() override { return "Damn..."; }
    Text tipForGameResult(int32_t code) override;

    void checkAchievement() override;

    const std::shared_ptr<Human>& agent() const { return agent_; }
    const std::shared_ptr<Human>& agentAux() const { return agentAux_; }
    const std::shared_ptr<Human>& criminal() const { return criminal_; }
    const std::shared_ptr<Human>& criminalAux() const { return criminalAux_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> agent_, criminal_, agentAux_, criminalAux_;
};

}  // namespace qm
