#pragma once
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// The Easter Bunny hops across a park while two hunters wait behind a tree,
// then run out to shoot it.
class Level_EasterHunters : public Level {
public:
    Level_EasterHunters();

    // Past this x a hunter has left his hiding place.
    static constexpr float kStartedRunningX = -0.53f;
    // Running back west of this the second hunter is behind the tree.
    static constexpr float kBehindTreeX = -0.536f;

    std::shared_ptr<Aim> aimWithRadiusPos(float radius, Point pos) override {
        return StoryMissionForm::lentSilencedScope(radius, pos);
    }
    // Every scope is silenced here, whatever its kind.
    void modifyAim() override;
    // No streaks and no multi-kills here.
    void willShootAt(Point) override {}
    std::vector<std::string> texturesArray() const override;
    float zoom0() override;
    Point posicaoCamera0() override { return {-0.4f, -0.6f}; }
    double DT() override { return 2.5; }
    // The hunters behind the tree, the bunny in front of it.
    void draw() override;
    void drawBackGround() override;
    void drawMasks() override;
    void logic(double dt) override;

    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }
    std::string killedAnInnocentComment() override { return "You killed Easter Bunny!"; }
    std::string innocentWasKilledComment() override { return "Easter Bunny was killed!"; }
    void checkAchievement() override;

    bool hunterAstartedRunning() const { return hunterAstartedRunning_; }
    bool hunterBstartedRunning() const { return hunterBstartedRunning_; }
    const std::shared_ptr<Human>& bunny() const { return bunny_; }
    const std::shared_ptr<Human>& hunterA() const { return hunterA_; }
    const std::shared_ptr<Human>& hunterB() const { return hunterB_; }

private:
    StoryMissionForm form_;
    std::shared_ptr<Human> bunny_, hunterA_, hunterB_;
    bool hunterAstartedRunning_ = false;
    bool hunterBstartedRunning_ = false;
};

}  // namespace qm
