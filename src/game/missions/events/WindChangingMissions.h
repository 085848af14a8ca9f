#pragma once
#include <cstdint>
#include <memory>

#include "game/engine/Level.h"
#include "game/missions/story/StoryMissionForm.h"

namespace qm {

class Character;
class Human;

// A wind that swings between two values on a fixed period: a triangle of
// period P rising over the half period H and falling back, scaled by k and
// shifted by w0. Worked in single precision with the period counted from the
// whole seconds of game time, so a period that is not a whole number of
// seconds restarts at the first whole second after each multiple of P.
struct PeriodicWind {
    float period, half, gain, offset;

    float at(double gameTime) const;
    // Each frame: while no result stands the level's wind follows the clock;
    // the HUD shows the wind of this frame either way.
    void apply(Level& level, double gameTime) const;
};

// The base of the five wind-changing missions: the swinging wind in `logic`,
// the form's texts and achievement.
class WindChangingLevel : public Level {
public:
    WindChangingLevel(StoryMissionInfo info, PeriodicWind wind);

    void logic(double dt) override;
    QM_STORY_MISSION_FORM(form_)
    Text tipForGameResult(int32_t) override { return form_.texts().tip; }

    const PeriodicWind& periodicWind() const { return wind_; }

protected:
    StoryMissionForm form_;
    PeriodicWind wind_;
};

// Andrew waits at the station with stolen goods; shoot when the wind turns.
class Level_WindChangingTrain : public WindChangingLevel {
public:
    Level_WindChangingTrain();
    static constexpr float kAchievementFrom = 14, kAchievementTo = 17;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.6f}; }
    double DT() override { return 2.0; }
    bool enemyEscaped() override;
    std::string enemyEscapedComment() override { return "Don't let him escape!"; }
    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    std::shared_ptr<Human> humanA_;
};

// Larry Late walks across the building site while the wind keeps rising.
class Level_WindyChanging : public WindChangingLevel {
public:
    Level_WindyChanging();
    static constexpr double kAchievementSeconds = 3.0;
    static constexpr double kReactionWindow = 2.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0}; }
    bool enemyEscaped() override;
    bool timeHasElapsed() override;
    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    std::shared_ptr<Human> humanA_;
};

// The mayor and the governor at the cafe; the achievement wants exactly two
// shots, one of them seen on its own first.
class Level_WindChangingCafe : public WindChangingLevel {
public:
    Level_WindChangingCafe();

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0}; }
    void willShootAt(Point) override { ++nShots_; }
    bool enemyEscaped() override;
    void checkAchievement() override;

    int32_t nShots() const { return nShots_; }
    bool achievementEnabled() const { return enableAchievement_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    const std::shared_ptr<Human>& humanAaux() const { return humanAaux_; }

private:
    std::shared_ptr<Human> humanA_, humanB_, humanAaux_;
    int32_t nShots_ = 0;
    bool enableAchievement_ = false;
};

// Brandon runs across the bridge, 500 m away, against a swinging wind.
class Level_WindChangingBridge : public WindChangingLevel {
public:
    Level_WindChangingBridge();
    static constexpr float kAchievementWind = 2.5f;
    // Out of bounds before this is the entrance, not an escape.
    static constexpr double kGraceSeconds = 5.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    void drawMasks() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, 0.2f}; }
    double DT() override { return 1.5; }
    bool enemyEscaped() override;
    void checkAchievement() override;

    const std::shared_ptr<Human>& humanA() const { return humanA_; }

private:
    std::shared_ptr<Human> humanA_;
};

// Two tax auditors talk in front of a mansion, 500 m away.
class Level_WindChangingMansion : public WindChangingLevel {
public:
    Level_WindChangingMansion();
    static constexpr double kAchievementSeconds = 6.0;

    std::vector<std::string> texturesArray() const override;
    void drawBackGround() override;
    float zoom0() override;
    Point posicaoCamera0() override { return {0, -0.5f}; }
    double DT() override { return 1.5; }
    bool enemyEscaped() override;
    void checkAchievement() override;

    const std::shared_ptr<Character>& tHumanA() const { return tHumanA_; }
    const std::shared_ptr<Character>& tHumanB() const { return tHumanB_; }

private:
    std::shared_ptr<Character> tHumanA_, tHumanB_;
};

}  // namespace qm
