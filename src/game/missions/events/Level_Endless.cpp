/*
 * Keeps a street populated and scores the shots fired into it. Each logic() call tries the three
 * spawners while there is room, clears old bodies and runners, expires the texts and may redraw
 * the difficulty. Spawners raise nCharacters_ and remove() lowers it, so people have to enter and
 * leave through them or the cap drifts. Timers hold game time, with -1 for "not yet". A shot
 * enters through willShootAt(), which feeds the score and the two kill texts, and saveRecords()
 * settles the run.
 */
#include "game/missions/events/Level_Endless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "core/Format.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Death_Sniper.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/ImageManager.h"
#include "game/engine/LevelManager.h"
#include "game/engine/SpriteQuads.h"
#include "game/missions/events/WeeklyMission.h"
#include "game/missions/story/StoryMissionForm.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/support/RandomHelper.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

constexpr float kWalkEnd = 5.85f, kRunOut = 10.0f, kPersonSize = 0.48f;
constexpr int32_t kCriminalStyle = 6;  // the "country" set
constexpr int32_t kSniperStyle = 2;    // the "beret" set
constexpr float kCriminalGrow = 1.2f;
constexpr double kSniperStands = 3.0;
constexpr int32_t kSniperShotsToKill = 4;

struct SniperSlot {
    Point at;
    bool wallBehind;
};
// The row number is the slot number used by curSnipers_, kFirstSniperSlot and the wall blood, so
// reordering rows changes all three. A missing row would still compile and leave a slot at (0, 0).
constexpr std::array<SniperSlot, Level_Endless::kSniperSlots> kSlots = {{
    {{-2.47f, 0.44f}, false},
    {{-1.8f, 0.1f}, false},
    {{-1.4f, 1.65f}, true},
    {{-0.72f, 0.44f}, true},
    {{-0.72f, -0.18f}, true},
    {{-0.1f, 1.0f}, true},
    {{0.3f, 0.0f}, false},
    {{0.4f, 0.2f}, false},
    {{3.34f, 0.4f}, false},
    {{3.4f, 0.1f}, false},
    {{-3.7f, 0.6f}, false},
}};
constexpr int32_t kFirstSniperSlot = 6;

double now() { return GameLogic::getGameTime(); }
GameScreen& hud() { return GameLogic::gameScreen(); }
std::shared_ptr<Chapter> chapter() { return LevelManager::sharedLevelManager().curChapter(); }
// Without a current chapter the run counts as zero kills, so the kill texts and the record check
// still have a number to work with.
int32_t runKills() {
    auto c = chapter();
    return c ? c->nKillsTarget() : 0;
}

// Due when nothing was spawned yet, or more than `interval` has passed since.
bool due(double last, double interval) { return last < 0 || now() - last > interval; }

// Interval by the game time: the first row whose limit t is below.
struct Step {
    double below, seconds;
};
// Rows have to be sorted by rising limit, since the first match wins. A limit itself belongs to
// the next row: with the easy table t = 30 gives 14, not 17, and t = 100 falls through to `last`.
template <size_t N>
double byTime(const std::array<Step, N>& steps, double last, double t) {
    for (const Step& s : steps)
        if (t < s.below) return s.seconds;
    return last;
}

std::string format(const char* pattern, int value) { return formatString(pattern, value); }

}  // namespace

Level_Endless::Level_Endless() = default;

std::vector<std::string> Level_Endless::texturesArray() const {
    using IM = ImageManager;
    return StoryMissionForm::textures({&IM::c2, &IM::c3, &IM::c4, &IM::c2_mask, &IM::c3_mask,
                                       StoryMissionForm::kAimTexture, &IM::blood_ground, &IM::rocket_explosion,
                                       &IM::hurt, &IM::windowFrame, &IM::dying_fallback, &IM::walking,
                                       &IM::running_desperate, &IM::walking_country, &IM::dying_knees_country,
                                       &IM::running_desperate_country, &IM::standing_sniper_beret,
                                       &IM::shooting_sniper_beret, &IM::dying_fallback_sniper_beret});
}

// ---- the cast ---------------------------------------------------------------

void Level_Endless::logic(double) {
    // The cap is tested once for all three spawners, and each adds at most one person, so 39
    // people can become 42 in one frame.
    if (nCharacters_ < kPeopleCap) {
        spawnWalkingHuman();
        spawnWalkingCriminal();
        spawnSniper();
    }
    // Clearing runs even when the cap is reached; otherwise a full street could not make room for
    // new people.
    removeCorpses();
    removeRunners();
    updateLabels();
    changeDifficulty();
}

// `side` mirrors the whole path. From the west it is -1: the walk goes from -5.85 to 5.85 and a
// panic run heads on to 10. From the east the signs flip. Walk and run share one direction, so
// nobody turns round in panic.
std::shared_ptr<Human> Level_Endless::randomWalkingHumanAtH(float y) const {
    const bool fromWest = RandomHelper::randomIntBetweenAnd(1, 2) == 1;
    const float speed = RandomHelper::randomFloatBetweenAnd(0.2f, 0.5f);
    const float runSpeed = RandomHelper::randomFloatBetweenAnd(1.2f, 1.7f);
    const int32_t dir = fromWest ? Behavior::East : Behavior::West;
    const float side = fromWest ? -1.0f : 1.0f;
    return Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        {side * kWalkEnd, y}, {-side * kWalkEnd, y}, {-side * kRunOut, y}, speed, runSpeed, dir, dir, kPersonSize);
}

// Innocents and criminals share path, speeds and height range, and differ in style, growth, death
// mode and list. The list chosen here is what remove() later looks at to undo the addition.
void Level_Endless::spawnWalker(bool criminal) {
    const float y = RandomHelper::randomFloatBetweenAnd(-0.65f, -0.55f);
    std::shared_ptr<Human> person = randomWalkingHumanAtH(y);
    auto death = std::dynamic_pointer_cast<Behavior_Death>(person->deathBehavior());
    if (criminal) {
        person->setStyle(kCriminalStyle);
        person->growTarget(kCriminalGrow);
        if (death) death->setMode(Behavior_Death::kModeKnees);
        addCriminal(person);
    } else {
        if (death) death->setMode(Behavior_Death::kModeFallback);
        addCharacter(person);
    }
    ++nCharacters_;
    sortDrawList();
}

void Level_Endless::spawnWalkingHuman() {
    if (!due(timeLastWalkingWasSpawned_, timeToSpawnWalkingHuman())) return;
    // The timer restarts from the current time, not from the moment the spawn fell due, so a long
    // frame does not cause a burst of catch-up spawns.
    timeLastWalkingWasSpawned_ = now();
    spawnWalker(false);
}

void Level_Endless::spawnWalkingCriminal() {
    if (!due(timeLastWalkingCriminalWasSpawned_, timeToSpawnWalkingCriminal())) return;
    timeLastWalkingCriminalWasSpawned_ = now();
    spawnWalker(true);
}

// Criminals come faster than innocents during the first 30 seconds and at the same interval
// afterwards.
double Level_Endless::timeToSpawnWalkingCriminal() const { return now() < 30 ? 1.5 : 2.0; }

void Level_Endless::spawnSniper() {
    if (!due(timeLastSniperWasSpawned_, timeToSpawnSniper())) return;
    int32_t slot = RandomHelper::randomIntBetweenAnd(0, kSniperSlots - 1);
    // Leaving before the timer is set keeps the spawn due. With all eleven slots taken the call
    // simply gives up for this frame instead of searching in a loop.
    if (curSnipers_[size_t(slot)]) return;  // drawn again next frame
    // The first sniper appears at slot 6, (0.3, 0), whatever was drawn. No sniper has been placed
    // at this point, so that slot is free although the check above looked at another one.
    if (timeLastSniperWasSpawned_ < 0) slot = kFirstSniperSlot;
    timeLastSniperWasSpawned_ = now();
    std::shared_ptr<Human> sniper = Human::standingsniperShootingsniperDirStandingTimeVictimNShotsToKillSize(
        sniperPosForSlotIndex(slot), Behavior::South, kSniperStands, nullptr, kSniperShotsToKill, kPersonSize);
    sniper->setStyle(kSniperStyle);
    if (auto death = std::dynamic_pointer_cast<Behavior_Death>(sniper->deathBehavior()))
        death->setShouldSpillBloodWall(true);
    // This call has the last word on wall blood: it writes the slot's wallBehind over the flag,
    // giving true for slot 3 and false for slot 6.
    spillBloodWallForSniperIndexCharacter(slot, sniper);
    // The slot stays taken until removeCorpses() clears it, so a dead sniper blocks his spot for
    // as long as his body lies there.
    curSnipers_[size_t(slot)] = sniper;
    addCriminal(sniper);
    ++nCharacters_;
    sortDrawList();
}

double Level_Endless::timeToSpawnSniper() const {
    // The default branch serves Hard and also any other number handed to setDifficulty().
    switch (difficulty_) {
        case Medium: return mediumModeTime(now());
        case Easy: return easyModeTime(now());
        default: return hardModeTime(now());
    }
}

// At t = 60 the first limit above it is 70, so the wait is 11 seconds; from t = 100 on it is 5.
double Level_Endless::easyModeTime(double t) {
    static constexpr std::array<Step, 6> steps = {{{30, 17}, {50, 14}, {70, 11}, {80, 9}, {90, 8}, {100, 7}}};
    return byTime(steps, 5, t);
}

// At t = 60 the wait is 7 seconds, and from t = 100 on it is 3.
double Level_Endless::mediumModeTime(double t) {
    static constexpr std::array<Step, 6> steps = {{{30, 15}, {50, 12}, {70, 7}, {80, 6}, {90, 5}, {100, 4}}};
    return byTime(steps, 3, t);
}

// The wait holds at 7 seconds for the first 100, then drops in steps: 2.5 at t = 150, and 1 from t
// = 250 on.
double Level_Endless::hardModeTime(double t) {
    static constexpr std::array<Step, 6> steps = {{{100, 7}, {110, 6}, {130, 4}, {160, 2.5}, {200, 2}, {250, 1.5}}};
    return byTime(steps, 1, t);
}

// Nothing is drawn in the first 30 seconds, so a run begins with the initial difficulty. Later
// draws need more than 30 seconds since the last one and may pick the same value again.
void Level_Endless::changeDifficulty() {
    if (!(now() > kDifficultyPeriod)) return;
    if (lastTimeDifficultyChanged_ >= 0 && !(now() - lastTimeDifficultyChanged_ > kDifficultyPeriod)) return;
    const int32_t r = RandomHelper::randomIntBetweenAnd(1, 1024);
    // The 1024 values split into near-equal thirds: 341 for Medium, 341 for Hard and 342 for Easy.
    difficulty_ = r <= 341 ? Medium : r <= 682 ? Hard : Easy;
    lastTimeDifficultyChanged_ = now();
}

Point Level_Endless::sniperPosForSlotIndex(int32_t slot) {
    if (slot < 0 || slot >= kSniperSlots) return {0, 0};
    return kSlots[size_t(slot)].at;
}

void Level_Endless::spillBloodWallForSniperIndexCharacter(int32_t slot, const std::shared_ptr<Character>& sniper) {
    // A null sniper or another kind of death behavior is left untouched, while a slot outside the
    // table switches the wall blood off.
    auto death = sniper ? std::dynamic_pointer_cast<Behavior_Death>(sniper->deathBehavior()) : nullptr;
    if (!death) return;
    death->setShouldSpillBloodWall(slot >= 0 && slot < kSniperSlots && kSlots[size_t(slot)].wallBehind);
}

bool Level_Endless::isDeadSniper(const std::shared_ptr<Character>& character) {
    const Behavior* current = character ? character->curBehavior().get() : nullptr;
    // typeid asks for exactly this class, so a class derived from it would not match. It looks at
    // the behavior running now, hence a living sniper is not reported.
    return current && typeid(*current) == typeid(Behavior_Death_Sniper);
}

// Takes the character out through the list he was added by and lowers the count the spawners
// raised. It has to run once per person, or the cap would let too many in.
void Level_Endless::remove(const std::shared_ptr<Character>& character) {
    if (contains(killList_, character))
        removeCriminal(character);
    else
        removeCharacter(character);
    --nCharacters_;
}

void Level_Endless::removeCorpses() {
    // Looping over a copy is required because remove() changes the lists on the way; the copy also
    // keeps each character alive until the loop is done.
    const CharacterList copy = charactersList_;
    for (const auto& character : copy) {
        if (character->isAlive() || !character->curBehavior()) continue;
        // For a dead character the age of the current behavior serves as the time since death: one
        // that began at 20 is cleared in the first frame after 24.
        if (!(now() - character->curBehavior()->startTime() > kBodyLingers)) continue;
        // The slot is found by comparing pointers, since a character does not carry his slot
        // number. Without the reset the spot would stay blocked for the rest of the run.
        if (isDeadSniper(character))
            for (auto& slot : curSnipers_)
                if (slot == character) slot.reset();
        remove(character);
    }
}

// Only those who panicked: a walker crossing out of the bounds comes back on
// its next crossing. The run's age is what counts, not when it began.
void Level_Endless::removeRunners() {
    const CharacterList copy = charactersList_;
    for (const auto& character : copy) {
        const auto& current = character->curBehavior();
        // All conditions have to hold together: a runner still in the picture stays however long
        // he has run. A fleeing criminal goes the same way as an innocent, with no change to the
        // score here.
        if (!current || !current->isRunning() || !isOutOfBounds(character)) continue;
        if (!(now() - current->startTime() > kRunnerAge)) continue;
        remove(character);
    }
}

void Level_Endless::sortDrawList() { WeeklyCrowd::sortDrawList(*this); }

// ---- shots, score and the HUD -----------------------------------------------

void Level_Endless::willShootAt(Point p) {
    // The count is taken before the base class handles the shot, and both texts below use this
    // early number.
    const int32_t kills = createLabelsForShot(p);
    Level::willShootAt(p);
    if (killsWithShot(p) > 0) addScore(killsWithShot(p));
    // A miss skips addScore() and its refresh, so this call brings the HUD up to date for such
    // shots too. It comes before the texts, which then unhide their own labels.
    loadUI();
    showKillComment(kills);
    showMultiKillComment(kills);
}

int32_t Level_Endless::createLabelsForShot(Point p) { return killsWithShot(p); }

void Level_Endless::addScore(int32_t points) {
    score_ += points;
    loadUI();
}

std::optional<std::string> Level_Endless::commentForNKills(int32_t n) {
    static const char* const kTexts[] = {"FIRST BLOOD!",  "DOMINATING!",  "RAMPAGE!",    "KILLING SPREE!",
                                         "MONSTER KILL!", "UNSTOPPABLE!", "ULTRA KILL!", "GOD LIKE!",
                                         "WICKED SICK!",  "LUDICROUS!"};
    if (n <= 0) return std::nullopt;
    // Each text covers five kills: 1 to 5 give index 0, 6 gives index 1, and 50 gives 49 / 5 = 9,
    // the last entry.
    if (n <= 50) return std::string(kTexts[(n - 1) / 5]);
    if (n <= 56) return std::string("HOLY SH**!");
    // The first number shown is 7, for kill 57, because 51 to 56 have their own text.
    return format("FEVER %i", n - 50);
}

std::optional<std::string> Level_Endless::commentForMultiKill(int32_t kills) {
    switch (kills) {
        case 0:
        case 1: return std::nullopt;
        case 2: return std::string("DOUBLE KILL!");
        case 3: return std::string("TRIPLE KILL!");
        case 4: return std::string("QUADRUPLE KILL!");
        default: return std::string("OWNING!");
    }
}

// The chapter's kills do not count this shot's yet: the engine counts them once resolved.
void Level_Endless::showKillComment(int32_t kills) {
    if (kills < 1) return;
    // With 4 kills so far and 2 by this shot the text for 6 is chosen, "DOMINATING!". A jump over
    // a boundary therefore shows the newly reached text at once.
    const std::optional<std::string> text = commentForNKills(kills + runKills());
    if (!text || *text == killCommentText_) return;  // the label, shown or hidden, holds it already
    killCommentText_ = *text;
    hud().setText(HudOutlet::lb_killComment, *text);
    hud().setHidden(HudOutlet::lb_killComment, false);
    timeKillCommentAppeared_ = now();
    SoundManager::playSoundFileFormatInLoop("estrela_1", "wav", false);
}

void Level_Endless::showMultiKillComment(int32_t kills) {
    // Unlike the kill text, this one is not compared with the last, so two double kills in a row
    // show and sound twice.
    const std::optional<std::string> text = commentForMultiKill(kills);
    if (!text) return;
    hud().setText(HudOutlet::lb_multiKill, *text);
    hud().setHidden(HudOutlet::lb_multiKill, false);
    timeMultikillCommentAppeared_ = now();
    SoundManager::playSoundFileFormatInLoop("estrela_1", "wav", false);
}

void Level_Endless::loadUI() {
    // The base class goes first so that the visibility set below is what remains, notably for
    // lb_time, which stays hidden in this mode.
    Level::loadUI();
    GameScreen& screen = hud();
    screen.setHidden(HudOutlet::lb_killedAnInnocent, myResult != 8);
    // A time above zero means the text is still up; -1 means it has not appeared or has expired.
    // updateLabels() relies on the same convention.
    screen.setHidden(HudOutlet::lb_killComment, !(timeKillCommentAppeared_ > 0));
    screen.setHidden(HudOutlet::lb_multiKill, !(timeMultikillCommentAppeared_ > 0));
    screen.setHidden(HudOutlet::lb_time, true);
    if (streak_ < kStreakShownFrom) {
        screen.setHidden(HudOutlet::lb_streak, true);
    } else {
        screen.setText(HudOutlet::lb_streak, format("streak: %i", streak_));
        screen.setHidden(HudOutlet::lb_streak, false);
    }
    screen.setText(HudOutlet::lb_score, format("%i", score_));
    screen.setHidden(HudOutlet::lb_score, false);
}

// A new run starts without the kill text of the last one (a hidden label keeps its text).
void Level_Endless::missionDidStart() { hud().setText(HudOutlet::lb_killComment, ""); }

void Level_Endless::updateLabels() {
    GameScreen& screen = hud();
    screen.setHidden(HudOutlet::lb_killedAnInnocent, myResult != 8);
    if (timeKillCommentAppeared_ > 0 && now() - timeKillCommentAppeared_ > kCommentLife) {
        screen.setHidden(HudOutlet::lb_killComment, true);
        // Without this reset the next loadUI() would still see a positive time and bring the
        // expired text back.
        timeKillCommentAppeared_ = -1;
    }
    if (timeMultikillCommentAppeared_ > 0 && now() - timeMultikillCommentAppeared_ > kCommentLife) {
        screen.setHidden(HudOutlet::lb_multiKill, true);
        timeMultikillCommentAppeared_ = -1;
    }
}

void Level_Endless::saveRecords() {
    if (recordsSaved_) return;
    // Set before the work, so a repeated call neither compares the records nor pays the reward
    // again.
    recordsSaved_ = true;
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    const int32_t f = finalScore();
    // A tie is not a new record. With 12 points, a best streak of 5 and 2 in multikills_, the
    // final score is 12 + 5 + 4 * 2 = 25.
    if (f > record.infinity_maxScore()) {
        record.setInfinity_maxScore(f);
        hasBeatenScore_ = true;
    }
    if (maxStreak_ > record.infinity_maxStreak()) record.setInfinity_maxStreak(maxStreak_);
    if (runKills() > record.infinity_maxKills()) record.setInfinity_maxKills(runKills());
    record.setMoney(record.money() + rewardForScore());
    record.save();
}

// ---- drawing ----------------------------------------------------------------

void Level_Endless::drawBackGround() {
    ImageManager& images = ImageManager::sharedImageManager();
    FrameRegistry& frames = FrameRegistry::shared();
    const Point o = bg_origin();
    const float s = bg_size();
    images.bind_c2();
    // The three pieces sit one bg_size() apart, which together fills the 1.5 * bg_size() each way
    // that the bounds allow. Each texture has to be bound before its own piece is drawn.
    drawWithXSize(frames.frame("tc_backgroundInfinityLeft"), o.x - s, o.y, s);
    images.bind_c3();
    drawWithXSize(frames.frame("tc_backgroundInfinityMiddle"), o.x, o.y, s);
    images.bind_c4();
    drawWithXSize(frames.frame("tc_backgroundInfinityRight"), o.x + s, o.y, s);
}

void Level_Endless::drawMasks() {
    ImageManager& images = ImageManager::sharedImageManager();
    FrameRegistry& frames = FrameRegistry::shared();
    const Point o = bg_origin();
    const float s = bg_size();
    // Masks cover the left and middle pieces only, at the same places as the backgrounds, so they
    // line up with the scenery.
    images.bind_c2_mask();
    drawWithXSize(frames.frame("tc_backgroundInfinityLeft"), o.x - s, o.y, s);
    images.bind_c3_mask();
    drawWithXSize(frames.frame("tc_backgroundInfinityMiddle"), o.x, o.y, s);
}

void Level_Endless::drawWindowFrame() {
    const Point o = bg_origin();
    const double s = bg_size();
    ImageManager::sharedImageManager().bind_windowFrame();
    drawRectangle2(float(double(o.x) - 0.0129 * s), float(double(o.y) + 0.002 * s), float(4.26 * s),
                   float(1.45 * s));
}

Point Level_Endless::miniMapToOpenGLCoords(Point p) {
    // Measuring from the camera pins the map to one place on screen while the view moves. One
    // world unit becomes 0.04: with the camera at (0, 0) and bg_size() 1, the point (2, 1) lands
    // at (-1.02, -0.75).
    const Point c = GameLogic::getPosicaoCamera();
    const float size = bg_size();
    const Point o{c.x - 1.1f, c.y - 0.75f};
    return {o.x + 0.04f * p.x, o.y + 0.04f * p.y - 0.04f * size};
}

void Level_Endless::drawMiniMap() {
    ImageManager::sharedImageManager().bind_hurt();
    FrameRegistry& frames = FrameRegistry::shared();
    const Point c = GameLogic::getPosicaoCamera();
    // The width is three backgrounds at the map's 0.04 scale, so it has to change together with
    // miniMapToOpenGLCoords().
    drawWithXSize(frames.frame("tc_hurt_17"), c.x - 1.1f, c.y - 0.75f, 3 * bg_size() * 0.04f);
    // The dot pulses between 0.02 and 0.03; taking the absolute value gives a beat about every
    // 0.31 seconds.
    const float dot = 0.02f + std::fabs(0.01f * std::sin(float(10 * now())));
    for (const auto& target : killList_) {
        // The dead stay in killList_ until their bodies are cleared, so they have to be skipped
        // here.
        if (!target->isAlive()) continue;
        const Point at = miniMapToOpenGLCoords(target->pos());
        drawWithXSize(frames.frame("tc_hurt_18"), at.x, at.y, dot);
    }
    const Point scope = miniMapToOpenGLCoords(c);
    drawWithXSize(frames.frame("tc_hurt_16"), scope.x, scope.y, 0.1f);
}

}  // namespace qm
