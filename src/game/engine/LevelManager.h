#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/NotificationCenter.h"

namespace qm {

class Chapter;
class Level;

// Knows the chapter and mission being played and which mission script belongs
// to a (mission, chapter) pair; starts chapters and moves between missions
// (next, retry, restart, the paid continue, back to the menu), always through
// the game logic's load and leave.
class LevelManager {
public:
    LevelManager();
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    static LevelManager& sharedLevelManager();
    static void reset();  // tests

    // The mission table: the class name of the script for a mission of a chapter,
    // nothing for an empty cell. Cells with an easier variant ask the A/B test
    // "kABTest_easierLevels" (groups 2 and 3); chapter 18 plays the weekly set
    // chosen on the map, chapter 19 the record's fast-track mission.
    static std::optional<std::string> levelClassNameFromIntAndChapter(int mission, int chapter);
    // The weekly difficulty the map chose (WorldViewController::rewardDif, kept
    // here so that the table reads it without reaching up to the map).
    // Until the map chooses, the setting "weekly.difficulty"; a value outside
    // 0 to 2 plays the set of 0.
    static int weeklyRewardDif();
    static void setWeeklyRewardDif(int difficulty);
    // The week's target kind (WorldViewController::rewardTarget): 1 cap, 2
    // helmet, 0 or any other value police; until the map chooses, the setting
    // "weekly.target".
    static int weeklyRewardTarget();
    static void setWeeklyRewardTarget(int kind);
    // Back to the settings' choices (tests).
    static void clearWeeklyChoices();
    // Whether the table has mission `mission` of chapter `chapter` at all, whatever
    // the A/B groups and the record then choose there.
    static bool isInMissionTable(int mission, int chapter);
    static constexpr int kMissionsPerChapter = 5;
    // The chapters of the table in words: "1 to 19 and 99 to 103".
    static std::string chaptersInMissionTable();
    // A new script for the cell (the caller keeps it), or none.
    static std::shared_ptr<Level> levelFromIntAndChapter(int mission, int chapter);
    static std::shared_ptr<Level> levelFromInt(int mission);
    // Replaces the current level with a new script of the current chapter.
    std::shared_ptr<Level> loadLevel(int mission);

    // Enters chapter n at its first mission, or at `mission` (a run started at a
    // mission of the chapter): only that mission's script and textures are made.
    void goChapter(int n, int mission = 1);
    void next();
    void retryMission(int mission);
    void restartChapter();
    void loadLevelIndeed();
    void retry();
    void playOnMission();
    void menu();
    void toggleNightVision();
    void receivedLoadTextureNotification(const Notification& notification);
    // One log line per existing mission of chapters 1 to 98 (a diagnostic).
    static void dumpLevelsCSV();

    // The current chapter: a chapter of the player record (not held here), or
    // the two-player chapter that goChapter made, which this manager keeps.
    std::shared_ptr<Chapter> curChapter() const;
    void setCurChapter(const std::shared_ptr<Chapter>& chapter);
    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }
    std::shared_ptr<Level> curLevel() const { return curLevel_; }
    void setCurLevel(std::shared_ptr<Level> level) { curLevel_ = std::move(level); }
    bool forceLoadTextures() const { return forceLoadTextures_; }

private:
    // The loading overlay now, the load on the next pass of the run loop.
    void reloadOnNextPass();

    std::weak_ptr<Chapter> curChapter_;
    std::shared_ptr<Chapter> multiplayerChapter_;
    int level_ = 1;
    std::shared_ptr<Level> curLevel_;
    bool forceLoadTextures_ = false;
};

}  // namespace qm
