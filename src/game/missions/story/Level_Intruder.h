#pragma once
#include "game/engine/Level.h"
#include "game/missions/story/StoryCrowd.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Human;

// A man in sunglasses crosses a street crowd that keeps being renewed: find
// and kill him before he leaves the street (which counts after 4 s), and
// nobody else. Killing him while he runs from a shot earns the achievement.
// The easier-levels groups play it in the chapter's last slot.
class Level_Intruder : public Level {
public:
    Level_Intruder();

    static constexpr int32_t kInitialCrowd = 30;
    static constexpr int32_t kCrowdCap = 61;
    static constexpr double kEscapeAfter = 4.0;
    static constexpr int32_t kSunglassesStyle = 13;
    // The crowd's numbers: 30 first walkers, new ones each half second while below 61.
    static const StoryCrowd::Numbers kCrowd;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.7f}; }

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
    std::string enemyEscapedComment() override { return "Geezz.. Not telling our boss..."; }
    std::string killedAnInnocentComment() override { return "Geezz.. Not Bildo!"; }
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    void checkAchievement() override;

    const std::shared_ptr<Human>& intruder() const { return intruder_; }
    int32_t nCharacters() const { return crowd_.nCharacters(); }
    int32_t iSpawnWalking() const { return crowd_.iSpawnWalking(); }
    const CharacterList& removeList() const { return crowd_.removeList(); }

private:
    StoryMissionForm form_;
    StoryCrowd crowd_;
    std::shared_ptr<Human> intruder_;
};

}  // namespace qm
