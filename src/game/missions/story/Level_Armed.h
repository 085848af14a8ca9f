#pragma once
#include <vector>

#include "game/engine/Level.h"
#include "game/missions/story/StoryCrowd.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A serial killer paces a windy, distant pavement among three people and a
// small passing crowd, then draws a revolver on the first of them. He must die
// before that; once she is dead everybody runs. He escapes only on the left,
// after 4 s. The easier levels get the aiming marker after 4 s. Killing him
// while he runs from a shot earns the achievement.
class Level_Armed : public Level {
public:
    Level_Armed();

    // Its texts, achievement, record key and reward (a heavier variant shares them).
    static StoryMissionInfo missionInfo();

    static constexpr double kMarkerDelay = 4.0;
    static constexpr double kEscapeAfter = 4.0;
    // The crowd's numbers: 2 first walkers, new ones each half second while below 3.
    static const StoryCrowd::Numbers kCrowd;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawWindDistanceHelper() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }
    double DT() override { return 2.0; }

    void willShootAt(Point) override {}
    void logic(double dt) override;
    bool enemyEscaped() override;
    static bool checkShouldSpillBloodWallAtPosition(Point pos);

    // The crowd's operations.
    void createRandomInitialHumans(int32_t count) { crowd_.createRandomInitialHumans(*this, count); }
    std::shared_ptr<Human> randomInitialWalkingHumanAtPos(Point p) const {
        return crowd_.randomInitialWalkingHumanAtPos(p);
    }
    void spawnWalkingHuman() { crowd_.spawnWalkingHuman(*this); }
    std::shared_ptr<Human> randomWalkingHumanAtH(float h) const { return crowd_.randomWalkingHumanAtH(h); }
    void removeInitialHuman() { crowd_.removeInitialHuman(*this); }
    void sortDrawList() { StoryCrowd::sortDrawList(*this); }
    static bool compareCharacterHToCharacter(const std::shared_ptr<SceneObject>& a,
                                             const std::shared_ptr<SceneObject>& b) {
        return StoryCrowd::compareCharacterHToCharacter(a, b);
    }

    QM_STORY_MISSION_FORM(form_)
    Text commentForGameResult(int32_t code) override { return form_.commentFor(code); }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& intruder() const { return intruder_; }
    // The three standing people, the killer's chosen victim first: exactly those made.
    const std::vector<std::shared_ptr<Human>>& victims() const { return victims_; }
    int32_t nCharacters() const { return crowd_.nCharacters(); }
    int32_t iSpawnWalking() const { return crowd_.iSpawnWalking(); }
    const CharacterList& removeList() const { return crowd_.removeList(); }

private:
    StoryMissionForm form_;
    StoryCrowd crowd_;
    std::shared_ptr<Human> intruder_;
    std::vector<std::shared_ptr<Human>> victims_;
};

}  // namespace qm
