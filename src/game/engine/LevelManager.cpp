/*
 * Maps a mission and chapter number to the class name of a script, has LevelFactory make that
 * script, and moves the player between missions. The lookups are static and draw on the A/B group,
 * the player record and the week's choices, while the flow methods work on the current chapter and
 * level_. A chapter has to be set, as goChapter does, before the other steps have anything to load
 * from. next, retryMission and restartChapter set level_, leave the running mission and queue the
 * load for a later pass of the run loop, where loadLevelIndeed asks the game logic for it.
 */
#include "game/engine/LevelManager.h"

#include <array>
#include <set>

#include "core/Json.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/RunLoop.h"
#include "core/SharedInstance.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyBullets.h"

namespace qm {
namespace {

// One cell of the table: the script by default and, where the easier grouping
// plays another one, that one (the A/B test is asked only for such cells).
struct Cell {
    const char* normal;
    // Null means that both groupings play the normal script, and the A/B test is then not asked.
    const char* easier = nullptr;
};
using Row = std::array<Cell, 5>;

// Chapters 1 to 13 and 15 to 17; row i is chapter i + 1 (row 13, the endless chapter, is handled apart).
const std::array<Row, 17>& storyTable() {
    // The easier column mostly reorders: chapter 1 plays Kaldo, Walk, Poker as missions 3 to 5
    // instead of Walk, Poker, Kaldo. In chapters 8 to 13 the easier last mission is the normal
    // last mission of two chapters before. The endless row has to stay, as it keeps chapter 15 at
    // index 14.
    static const std::array<Row, 17> table = {{
        {{{"Level_Ponzi"}, {"Level_Meeting"}, {"Level_Walk", "Level_Kaldo"}, {"Level_Poker", "Level_Walk"},
          {"Level_Kaldo", "Level_Poker"}}},
        {{{"Level_Hide"}, {"Level_Stick"}, {"Level_Order", "Level_Psicose"}, {"Level_GangMeeting", "Level_Order"},
          {"Level_Psicose", "Level_GangMeeting"}}},
        {{{"Level_Distance"}, {"Level_Windy"}, {"Level_FarAwayAndWindy"}, {"Level_Helicopter"}, {"Level_Tarvin"}}},
        {{{"Level_Bank"}, {"Level_Superman"}, {"Level_CarMoving"}, {"Level_Eagle"}, {"Level_Osmark"}}},
        {{{"Level_Patrol"}, {"Level_School"}, {"Level_SilentShot"}, {"Level_Ambush"}, {"Level_Brevan"}}},
        {{{"Level_Actress"}, {"Level_Train"}, {"Level_Duel"}, {"Level_Trampoline"},
          {"Level_BriefingTeste", "Level_Intruder"}}},
        {{{"Level_Jogging"}, {"Level_Enemy_Sniper"}, {"Level_Bomberman"}, {"Level_OpenHouse"},
          {"Level_BriefingTeste2Facil", "Level_LineUp"}}},
        {{{"Level_Sabotage"}, {"Level_BackToNews"}, {"Level_Obstruction"}, {"Level_Armed"},
          {"Level_BriefingTeste3Facil", "Level_BriefingTeste"}}},
        {{{"Level_WindChangingTrain"}, {"Level_WindyChanging"}, {"Level_WindChangingCafe"}, {"Level_WindChangingBridge"},
          {"Level_BriefingTeste4Facil", "Level_BriefingTeste2Facil"}}},
        {{{"Level_Moonwalk"}, {"Level_Security"}, {"Level_Passenger"}, {"Level_Shootout"},
          {"Level_BriefingTeste5", "Level_BriefingTeste3Facil"}}},
        {{{"Level_NightVisionMeeting"}, {"Level_NightVisionBank"}, {"Level_StreetRacing"}, {"Level_ET"},
          {"Level_BriefingTeste6", "Level_BriefingTeste4Facil"}}},
        {{{"Level_LightTutorial"}, {"Level_LightHangar"}, {"Level_LightHotel"}, {"Level_LightCorner"},
          {"Level_BriefingTeste7", "Level_BriefingTeste5"}}},
        {{{"Level_LightTV"}, {"Level_LightSuperGang"}, {"Level_LightBridge"}, {"Level_LightMovingHangar"},
          {"Level_BriefingTeste8", "Level_BriefingTeste6"}}},
        {{{"Level_Endless"}, {"Level_Endless"}, {"Level_Endless"}, {"Level_Endless"}, {"Level_Endless"}}},
        {{{"Level_XmasLights"}, {"Level_XmasLapland"}, {"Level_XmasBells"}, {"Level_XmasSleigh"}, {"Level_XmasChimney"}}},
        {{{"Level_EasterFake"}, {"Level_EasterRobbers"}, {"Level_EasterXray"}, {"Level_EasterEggs"},
          {"Level_EasterHunters"}}},
        {{{"Level_July4Boat"}, {"Level_July4Band"}, {"Level_July4UncleSam"}, {"Level_July4Statue"},
          {"Level_July4Fireworks"}}},
    }};
    return table;
}

// The weekly chapter's three sets: map difficulty 1, 2, anything else.
const std::array<std::array<const char*, 5>, 3>& weeklySets() {
    static const std::array<std::array<const char*, 5>, 3> sets = {{
        {"Level_WeeklyGraffitti", "Level_WeeklyAlley", "Level_WeeklyBank", "Level_WeeklyStairs", "Level_WeeklyMansion"},
        {"Level_WeeklyStreet", "Level_WeeklyAlley", "Level_WeeklyBank", "Level_WeeklyMansion",
         "Level_WeeklyConstruction"},
        {"Level_WeeklyStreet", "Level_WeeklyAlley", "Level_WeeklyGraffitti", "Level_WeeklyBank", "Level_WeeklyMansion"},
    }};
    return sets;
}

// kFastTrackChapter also closes the first range in isInMissionTable and chaptersInMissionTable, so
// a new chapter 20 would need those changed along with the lookup.
constexpr int kEndlessChapter = 14;
constexpr int kWeeklyChapter = 18;
constexpr int kFastTrackChapter = 19;
constexpr int kFirstDuelChapter = 99;
constexpr int kLastDuelChapter = 103;

bool easierLevels() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey("kABTest_easierLevels");
    return group == 2 || group == 3;
}

GameScreen& screen() { return GameLogic::gameScreen(); }

}  // namespace

LevelManager::LevelManager() {
    // The callback captures this, so the registration must not outlive the manager; the destructor
    // removes it.
    NotificationCenter::defaultCenter().addObserver(
        this, "BoughtWeapon", [this](const Notification& n) { receivedLoadTextureNotification(n); });
}

LevelManager::~LevelManager() { NotificationCenter::defaultCenter().removeObserver(this); }

namespace {

// The week's choices of the map; until the map makes one, the settings'.
std::optional<int> chosenWeeklyRewardDif, chosenWeeklyRewardTarget;

// A weekly setting: 0, 1 or 2; anything else is logged (once per value) and
// plays as 0, the row every other value plays.
int weeklySetting(const char* key) {
    const Value& value = Settings::shared().get(key);
    // A missing setting is normal and gives 0 without a log line.
    if (value.isNull()) return 0;
    if (value.isInteger() && value.asInt() >= 0 && value.asInt() <= 2) return int(value.asInt());
    // Static, so a bad value is reported once however often the table is read. The key is part of
    // the text: the same bad value under both weekly keys gives two lines.
    static std::set<std::string> reported;
    const std::string text = std::string(key) + "=" + excerpt(value.isString() ? value.asString() : toJson(value));
    if (reported.insert(text).second)
        QM_LOG_ERROR("missions: the setting %s is not 0, 1 or 2; the weekly chapter plays as with 0", text.c_str());
    return 0;
}

int weeklyChoice(const std::optional<int>& chosen, const char* key) {
    if (!chosen) return weeklySetting(key);
    // A choice the map has made wins even when it is out of range: a choice of 7 gives 0, although
    // the setting may say 2.
    return *chosen >= 0 && *chosen <= 2 ? *chosen : 0;
}

}  // namespace

int LevelManager::weeklyRewardDif() { return weeklyChoice(chosenWeeklyRewardDif, "weekly.difficulty"); }
void LevelManager::setWeeklyRewardDif(int difficulty) { chosenWeeklyRewardDif = difficulty; }
int LevelManager::weeklyRewardTarget() { return weeklyChoice(chosenWeeklyRewardTarget, "weekly.target"); }
void LevelManager::setWeeklyRewardTarget(int kind) { chosenWeeklyRewardTarget = kind; }
void LevelManager::clearWeeklyChoices() {
    chosenWeeklyRewardDif.reset();
    chosenWeeklyRewardTarget.reset();
}

// Never destroyed at exit (the notification centre may be gone by then); tests reset it.
constexpr bool kKeptAtExit = true;

LevelManager& LevelManager::sharedLevelManager() {
    return SharedInstance<LevelManager, kKeptAtExit>::get([] { return std::make_unique<LevelManager>(); });
}

// The week's choices live outside the instance and survive this; clearWeeklyChoices drops them.
void LevelManager::reset() {
    SharedInstance<LevelManager, kKeptAtExit>::reset();
}

// ---- the mission table ----------------------------------------------------

std::optional<std::string> LevelManager::levelClassNameFromIntAndChapter(int mission, int chapter) {
    // The endless, duel and fast-track chapters are answered before the mission number is checked,
    // because their script doesn't depend on it: mission 7 of chapter 14 is still Level_Endless,
    // and chapter 99 gives Level_Multiplayer99 for any mission.
    if (chapter == kEndlessChapter) return "Level_Endless";
    if (chapter >= kFirstDuelChapter && chapter <= kLastDuelChapter) return "Level_Multiplayer" + std::to_string(chapter);
    if (chapter == kFastTrackChapter) {
        switch (RecordsManager::sharedRecordsManager().fastTrackChapter()) {
            case 1: return "Level_ET";
            case 2: return "Level_StreetRacing";
            case 3: return "Level_NightVisionBank";
            default: return std::nullopt;
        }
    }
    // From here on the mission number is used as an index, less one, into rows of five.
    if (mission < 1 || mission > 5) return std::nullopt;
    if (chapter == kWeeklyChapter) {
        const int set = weeklyRewardDif();
        // Difficulty 2 and mission 3 give row 1, index 2: Level_WeeklyBank. Difficulty 0 takes the
        // last row, where mission 3 is Level_WeeklyGraffitti.
        return weeklySets()[set == 1 ? 0 : set == 2 ? 1 : 2][size_t(mission - 1)];
    }
    // Chapter 0, which callers pass when there is no current chapter, ends here with no name, as
    // do 20 to 98.
    if (chapter < 1 || chapter > int(storyTable().size())) return std::nullopt;
    const Cell& cell = storyTable()[size_t(chapter - 1)][size_t(mission - 1)];
    if (cell.easier && easierLevels()) return cell.easier;
    return cell.normal;
}

bool LevelManager::isInMissionTable(int mission, int chapter) {
    const bool chapterInTable =
        (chapter >= 1 && chapter <= kFastTrackChapter) || (chapter >= kFirstDuelChapter && chapter <= kLastDuelChapter);
    // Stricter than the lookup for chapters 14, 19 and the duels, which accept any mission number
    // there; and chapter 19 counts as present even when the record's fast-track value has no
    // script.
    return chapterInTable && mission >= 1 && mission <= kMissionsPerChapter;
}

std::string LevelManager::chaptersInMissionTable() {
    return "1 to " + std::to_string(kFastTrackChapter) + " and " + std::to_string(kFirstDuelChapter) + " to " +
           std::to_string(kLastDuelChapter);
}

std::shared_ptr<Level> LevelManager::levelFromIntAndChapter(int mission, int chapter) {
    auto name = levelClassNameFromIntAndChapter(mission, chapter);
    // Null comes from an empty cell alone: for a name that has no script, the factory still
    // returns a practice level.
    if (!name) return nullptr;
    return LevelFactory::shared().create(*name);
}

std::shared_ptr<Level> LevelManager::levelFromInt(int mission) {
    auto chapter = sharedLevelManager().curChapter();
    return levelFromIntAndChapter(mission, chapter ? chapter->number() : 0);
}

std::shared_ptr<Level> LevelManager::loadLevel(int mission) {
    // Lets go of the old script before the new one is made, so the manager doesn't hold both at
    // once. If the cell is empty, curLevel_ stays null. level_ is left as it was.
    curLevel_.reset();
    auto chapter = curChapter();
    curLevel_ = levelFromIntAndChapter(mission, chapter ? chapter->number() : 0);
    if (!curLevel_) QM_LOG_WARN("missions: chapter %d has no mission %d", chapter ? chapter->number() : 0, mission);
    return curLevel_;
}

// ---- chapters and the mission flow ----------------------------------------

void LevelManager::goChapter(int n, int mission) {
    // Looks for chapter n in the record and makes a two-player chapter when there is none, then
    // resets its retry mode, unlocks it and sets its bullets. The current chapter and level_ are
    // set before the load is requested, since loadLevel reads the current chapter.
    std::shared_ptr<Chapter> chapter;
    for (const auto& candidate : RecordsManager::sharedRecordsManager().chapters()) {
        if (candidate && candidate->number() == n) {
            chapter = candidate;
            break;
        }
    }
    if (chapter) {
        // A chapter from the record is owned elsewhere, so a duel chapter kept from an earlier
        // visit can go.
        multiplayerChapter_.reset();
    } else {
        // The two-player arenas have no chapter in the record: this manager keeps one.
        auto duel = std::make_shared<Chapter_Multiplayer>();
        duel->initWithNumberStarsIsUnlockedHighestLevelBeatenRewarded1Rewarded2Rewarded3(n, 0, true, 0, false, false,
                                                                                         false);
        // curChapter_ is a weak pointer; without this owner the new chapter would be gone when
        // goChapter returns.
        multiplayerChapter_ = duel;
        chapter = duel;
    }
    chapter->setModoRetry(0);
    chapter->setIsUnlocked(true);
    if (chapter->number() == kWeeklyChapter)
        WeeklyBullets::enterChapter(*chapter);
    else
        chapter->setBulletsRemaining(WeeklyBullets::kBulletsPerEntry);
    screen().goToGameViewController();
    setCurChapter(chapter);
    level_ = mission;
    GameLogic::loadABTest();
    // The load below passes true for the textures, which covers any weapon bought before it.
    forceLoadTextures_ = false;
    GameLogic::carregaFaseDoMundoReloadTextures(level_, n, true);
}

void LevelManager::reloadOnNextPass() {
    screen().goLoadingViewAnimated(false);
    // The callback asks for the shared manager when it runs instead of capturing this, so it
    // doesn't depend on this object still existing. It loads whatever chapter and level_ are
    // current by then.
    RunLoop::main().after(0, [] { sharedLevelManager().loadLevelIndeed(); });
}

void LevelManager::next() {
    // There is no upper limit here: mission 5 becomes 6, for which a story chapter has no script,
    // so the caller has to notice the end of a chapter.
    level_ += 1;
    GameLogic::termina(true);
    reloadOnNextPass();
}

void LevelManager::retryMission(int mission) {
    level_ = mission;
    GameLogic::termina(true);
    reloadOnNextPass();
}

void LevelManager::restartChapter() {
    level_ = 1;
    GameLogic::termina(true);
    reloadOnNextPass();
}

void LevelManager::loadLevelIndeed() {
    forceLoadTextures_ = false;
    auto chapter = curChapter();
    // The chapter can be gone by the time the queued load runs, for example when menu was called
    // in between.
    if (!chapter) {
        QM_LOG_WARN("missions: no chapter to load mission %d of", level_);
        return;
    }
    GameLogic::carregaFaseDoMundoReloadTextures(level_, chapter->number(), true);
}

void LevelManager::retry() {
    auto chapter = curChapter();
    // On an infinity level a retry starts a new run, so the chapter's losses go back first.
    if (curLevel_ && curLevel_->isInfinityLevel() && chapter) chapter->resetLosses();
    // After a weapon purchase the mission is left and loaded again with textures, behind the
    // loading view. Otherwise the same mission is loaded at once, with false for the textures.
    if (forceLoadTextures_) {
        forceLoadTextures_ = false;
        GameLogic::termina(true);
        reloadOnNextPass();
        return;
    }
    GameLogic::carregaFaseDoMundoReloadTextures(level_, chapter ? chapter->number() : 0, false);
}

void LevelManager::playOnMission() {
    auto chapter = curChapter();
    // forceLoadTextures_ isn't looked at here, so a weapon bought before the continue still gets
    // its full reload at the next retry.
    GameLogic::carregaFaseDoMundoReloadTextures(level_, chapter ? chapter->number() : 0, false);
    screen().removeMissionViewAnimated(true);
    GameLogic::startGame();
    screen().removePauseViewAnimated(false);
}

void LevelManager::menu() {
    // The losses have to be reset while the chapter is still reachable; the next two lines drop
    // the pointer and, for a duel, the chapter itself.
    if (auto chapter = curChapter()) chapter->resetLosses();
    setCurChapter(nullptr);
    multiplayerChapter_.reset();
    GameLogic::termina(true);
    screen().dismissModalViewControllerAnimated(true);
}

void LevelManager::toggleNightVision() {
    if (curLevel_) curLevel_->setNightVisionON(!curLevel_->nightVisionON());
}

void LevelManager::receivedLoadTextureNotification(const Notification& notification) {
    // Buying loads nothing by itself. The flag waits until retry acts on it, or until goChapter or
    // loadLevelIndeed clears it before a load with textures.
    if (notification.name == "BoughtWeapon") forceLoadTextures_ = true;
}

// Null once the chapter's owner has let it go, even if nobody called setCurChapter(nullptr), so
// each caller has to check.
std::shared_ptr<Chapter> LevelManager::curChapter() const { return curChapter_.lock(); }

void LevelManager::setCurChapter(const std::shared_ptr<Chapter>& chapter) { curChapter_ = chapter; }

void LevelManager::dumpLevelsCSV() {
    auto text = [](const Text& t) { return t ? *t : std::string("(null)"); };
    // Numbers without a script are skipped, such as 20 to 98. Chapter 14 gives five lines for the
    // same script, and cells with variants show what the present A/B group, week and record would
    // play.
    for (int chapter = 1; chapter <= 98; ++chapter) {
        for (int mission = 1; mission <= 5; ++mission) {
            auto level = levelFromIntAndChapter(mission, chapter);
            if (!level) continue;
            QM_LOG_INFO(";%s ; %d ; %d ; %s ; %s ; %s ; %s ; %s ; %s ; %s ; %s ", level->className().c_str(), chapter,
                        mission, text(level->missionName()).c_str(), text(level->targetName()).c_str(),
                        text(level->intel()).c_str(), text(level->objective()).c_str(),
                        text(level->tipForGameResult(14)).c_str(), level->winComment().c_str(),
                        text(level->achievementString()).c_str(), level->timeOfReactionHasElapsedComment().c_str());
        }
    }
}

}  // namespace qm
