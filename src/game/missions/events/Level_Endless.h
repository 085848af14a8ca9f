#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/engine/Human.h"
#include "game/engine/Level.h"

namespace qm {

// The survival chapter's one mission: a street three backgrounds wide that
// never empties. Innocent walkers and criminals who look like them keep
// crossing it, and enemy snipers appear at eleven fixed spots, more often as
// the run goes on and by a difficulty redrawn every 30 s; each kills the player
// at its fourth shot unless shot first. The run is never won: it ends when an
// innocent is shot (8) or a sniper kills the player (19), and is judged by its
// score (one point a target, the best streak, four points a kill of a
// multi-kill), which raises the three survival records of the player record.
class Level_Endless : public Level {
public:
    static constexpr int32_t kSniperSlots = 11;
    static constexpr int32_t kPeopleCap = 40;  // spawning is tried only below this
    static constexpr double kWalkerInterval = 2.0;
    static constexpr double kBodyLingers = 4.0;      // seconds a body lies before it is removed
    static constexpr double kRunnerAge = 3.0;        // a panic run older than this may be removed
    static constexpr double kDifficultyPeriod = 30.0;
    static constexpr double kCommentLife = 2.0;      // seconds the kill texts stay up
    static constexpr int32_t kStreakShownFrom = 3;
    static constexpr int32_t kMultiKillBonus = 4;
    enum Difficulty : int32_t { Easy = 0, Medium = 1, Hard = 2 };

    Level_Endless();

    bool isInfinityLevel() const override { return true; }
    std::vector<std::string> texturesArray() const override;
    float zoom0() override { return 1.0f; }
    Point posicaoCamera0() override { return {0, 0.3f}; }
    float maxBoundX() override { return 1.5f * bg_size(); }
    float minBoundX() override { return -1.5f * bg_size(); }
    float maxBoundY() override { return 0.5f * bg_size(); }
    float minBoundY() override { return -0.5f * bg_size(); }
    double DT() override { return 2.0; }

    // Never won; dead innocents end nothing by themselves (only a shot at one does).
    bool killListDone() override { return false; }
    bool innocentWasKilled() override { return false; }

    // ---- the cast, each frame
    void logic(double dt) override;
    void spawnWalkingHuman();
    void spawnWalkingCriminal();
    void spawnSniper();
    std::shared_ptr<Human> randomWalkingHumanAtH(float y) const;
    double timeToSpawnWalkingHuman() const { return kWalkerInterval; }
    double timeToSpawnWalkingCriminal() const;
    double timeToSpawnSniper() const;
    static double easyModeTime(double t);
    static double mediumModeTime(double t);
    static double hardModeTime(double t);
    void changeDifficulty();
    // A slot's spot; (0, 0) for a slot outside 0 to 10.
    static Point sniperPosForSlotIndex(int32_t slot);
    // Only the snipers of slots 2 to 5 have a wall behind them.
    static void spillBloodWallForSniperIndexCharacter(int32_t slot, const std::shared_ptr<Character>& sniper);
    void removeCorpses();
    static bool isDeadSniper(const std::shared_ptr<Character>& character);
    void removeRunners();
    void sortDrawList();

    // ---- shots, score and the HUD
    void willShootAt(Point p) override;
    int32_t createLabelsForShot(Point p);
    void addScore(int32_t points);
    void showKillComment(int32_t kills);
    void showMultiKillComment(int32_t kills);
    static std::optional<std::string> commentForNKills(int32_t n);
    static std::optional<std::string> commentForMultiKill(int32_t kills);
    void loadUI() override;
    void missionDidStart() override;
    void updateLabels();

    int32_t finalScoreForStreak() override { return maxStreak_; }
    int32_t finalScoreForMultiKill() override { return kMultiKillBonus * multikills_; }
    int32_t finalScore() override { return score_ + finalScoreForStreak() + finalScoreForMultiKill(); }
    int32_t rewardForScore() override { return 0; }
    bool hasBeatenScore() override { return hasBeatenScore_; }
    // Raises the three survival records that this run beat; once per run.
    void saveRecords() override;

    // ---- drawing
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindowFrame() override;
    void drawMiniMap() override;
    Point miniMapToOpenGLCoords(Point p);

    // ---- state, for the HUD screens and tests
    int32_t nCharacters() const { return nCharacters_; }
    int32_t difficulty() const { return difficulty_; }
    void setDifficulty(int32_t difficulty) { difficulty_ = difficulty; }
    const std::array<std::shared_ptr<Character>, kSniperSlots>& curSnipers() const { return curSnipers_; }
    double lastTimeDifficultyChanged() const { return lastTimeDifficultyChanged_; }
    double timeLastSniperWasSpawned() const { return timeLastSniperWasSpawned_; }
    double timeLastWalkingWasSpawned() const { return timeLastWalkingWasSpawned_; }
    double timeLastWalkingCriminalWasSpawned() const { return timeLastWalkingCriminalWasSpawned_; }

private:
    void spawnWalker(bool criminal);
    void remove(const std::shared_ptr<Character>& character);

    int32_t nCharacters_ = 0;
    std::array<std::shared_ptr<Character>, kSniperSlots> curSnipers_{};  // none: the slot is free
    double timeLastWalkingWasSpawned_ = -1;
    double timeLastWalkingCriminalWasSpawned_ = -1;
    double timeLastSniperWasSpawned_ = -1;
    double lastTimeDifficultyChanged_ = -1;
    int32_t difficulty_ = Easy;
    double timeKillCommentAppeared_ = -1;
    double timeMultikillCommentAppeared_ = -1;
    std::string killCommentText_;  // what lb_killComment holds, shown or hidden
    bool hasBeatenScore_ = false;
    bool recordsSaved_ = false;
};

}  // namespace qm
