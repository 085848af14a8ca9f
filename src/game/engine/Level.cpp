/*
 * Runs one mission: it steps the characters each frame, resolves shots, keeps the kill counters,
 * decides the result and draws the scene. The frame step and the shot both end in loss checks
 * followed by a win check. These write myResult and timeOfResult_, which later drive the
 * end-of-mission delay, the comment and the death animation. The order of drawList_ settles both
 * what covers what on screen and which prop stops a bullet. Code that calls into characters walks
 * the lists under a ListWalk, so a removal made meanwhile is queued and applied when the outermost
 * walk ends.
 */
#include "game/engine/Level.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <typeinfo>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/Aim.h"
#include "game/engine/Character.h"
#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/GameScreen.h"
#include "game/engine/ImageManager.h"
#include "game/engine/LevelManager.h"
#include "game/engine/Obstacle.h"
#include "game/engine/SpriteQuads.h"
#include "game/records/ChapterKinds.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyChallenge.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Platform.h"

namespace qm {
namespace {

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }

// Erases every entry equal to the item and keeps the order of the rest. That order matters for the
// draw list, where a member's position decides what stands in front of it.
template <class List, class Item>
void eraseFrom(List& list, const Item& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

void setColor(Color color) {
    // Without a graphics object the colour change is simply skipped.
    if (Graphics* g = Platform::shared().graphics.get()) g->setColor(color);
}

}  // namespace

Level::Level() = default;

Level::~Level() { GameLogic::gameScreen().dismissAchievementView(false); }

// Walks can nest, so only the one that brings the counter back to zero applies the queue. The
// counter drops first, because removeFromLists would otherwise see a running walk and queue the
// same removals again.
Level::ListWalk::~ListWalk() {
    if (--level_.walking_ == 0) level_.applyPendingRemovals();
}

// ---- scope and weapons ----------------------------------------------------

std::shared_ptr<Aim> Level::aimWithRadiusPos(float radius, Point pos) {
    // A massive kill mission ignores the aim stored in the player record.
    if (isMassiveKillMission()) return Aim::aimForAimTypeRadiusAtPos(Aim::kMassive, radius, pos);
    return Aim::aimForAimTypeRadiusAtPos(theRecord().aim(), radius, pos);
}

int32_t Level::weaponToOffer() { return rotateWeapon(true); }
int32_t Level::weaponToRecommend() { return rotateWeapon(false); }

// Walks the counter past rifles already owned and stops at the first one still locked, without
// moving beyond it, so the same rifle is answered again until it is unlocked. With the counter at
// 4, the psycho owned and the gauss locked: 4 % 3 is 1, the counter advances to 5, 5 % 3 is 2, and
// the answer is 6 with the counter left at 5.
int32_t Level::rotateWeapon(bool offer) {
    RecordsManager& r = theRecord();
    auto counter = [&] { return offer ? r.offeredWeapon() : r.recommendedWeapon(); };
    auto advance = [&] {
        if (offer)
            r.setOfferedWeapon(r.offeredWeapon() + 1);
        else
            r.setRecommendedWeapon(r.recommendedWeapon() + 1);
    };
    // Slots of the counter modulo 3: 1 psycho (5), 2 gauss (6), 0 magic (4).
    if (counter() % 3 == 1) {
        if (!r.unlocked_psycho()) return 5;
        advance();
    }
    if (counter() % 3 == 2) {
        if (!r.unlocked_gauss()) return 6;
        advance();
    }
    if (counter() % 3 == 0) {
        if (!r.unlocked_magic()) return 4;
        advance();
    }
    // The psycho slot is tested a second time because a walk that began at slot 2 or 0 reaches
    // slot 1 only after the first test has passed.
    if (counter() % 3 == 1) {
        if (!r.unlocked_psycho()) return 5;
        advance();
    }
    // Every premium rifle owned: nothing left to offer.
    if (r.unlocked_psycho() && r.unlocked_gauss() && r.unlocked_magic()) return kNoWeapon;
    // Reached when the walk began at slot 0 with magic and psycho owned: the counter now stands at
    // slot 2, whose gauss test is already behind, and gauss is the one rifle missing.
    return 6;
}

// ---- the frame step -------------------------------------------------------

void Level::behaviorLogicCurTime(double dt, double curTime) {
    {
        ListWalk walk(*this);
        // The count is taken before the walk, so characters added during this frame get their
        // first step on the next one. The second test in the loop covers a list that has become
        // shorter meanwhile.
        const size_t count = charactersList_.size();
        for (size_t i = 0; i < count && i < charactersList_.size(); ++i) {
            // The copied pointer keeps the character alive during its own step and stays valid if
            // an addition makes the vector reallocate.
            std::shared_ptr<Character> character = charactersList_[i];
            character->behaviourLogicCurTime(dt, curTime);
        }
    }
    // The mission's own logic runs after every character has moved and before the result is
    // checked, so a loss condition it raises is seen in the same frame.
    visionLogic();
    logic(dt);
    checkEndInLogic();
    goFimDaFaseAfterResult();
    const std::shared_ptr<Chapter> chapter = LevelManager::sharedLevelManager().curChapter();
    if (chapter && chapter->nStars() >= 1 && Chapter::canPlayAchievementsOfChapter(chapter->number())) checkAchievement();
}

// ---- the lists ------------------------------------------------------------

void Level::addCharacterAtIndex(const std::shared_ptr<Character>& character, size_t index) {
    if (!character) return;
    // An index past the end is clamped, so a large index puts the character in front of
    // everything. Only the draw list honours the index; charactersList_ is always appended to.
    drawList_.insert(drawList_.begin() + std::min(index, drawList_.size()), character);
    charactersList_.push_back(character);
}

void Level::addCharacter(const std::shared_ptr<Character>& character) {
    if (!character) return;
    charactersList_.push_back(character);
    drawList_.push_back(character);
}

void Level::addCriminal(const std::shared_ptr<Character>& character) {
    if (!character) return;
    addCharacter(character);
    killList_.push_back(character);
    // Targets created after growTargetsByFactor still get its factor. The initial -1 means that no
    // growth was asked for.
    if (growFactor_ > 0) character->growTarget(growFactor_);
    if (auto aim = GameLogic::getAim()) aim->enemyWasCreated(character);
}

void Level::addCriminalAtIndex(const std::shared_ptr<Character>& character, size_t index) {
    if (!character) return;
    addCharacterAtIndex(character, index);
    killList_.push_back(character);
    if (growFactor_ > 0) character->growTarget(growFactor_);
    if (auto aim = GameLogic::getAim()) aim->enemyWasCreated(character);
}

void Level::addObstacleAtIndex(const std::shared_ptr<SceneObject>& prop, size_t index) {
    if (!prop) return;
    drawList_.insert(drawList_.begin() + std::min(index, drawList_.size()), prop);
}

// Leaves killList_ alone. A living target removed only this way would keep killListDone false,
// while a dead one still counts there as done.
void Level::removeCharacter(const std::shared_ptr<Character>& character) {
    if (auto aim = GameLogic::getAim()) aim->enemyWasRemoved(character);
    removeFromLists(character, false);
}

// Takes the target out of all the lists that addCriminal put it in. A dead target left in
// charactersList_ but missing from killList_ would be counted by anyDeadCounting as a killed
// innocent.
void Level::removeCriminal(const std::shared_ptr<Character>& character) {
    if (auto aim = GameLogic::getAim()) aim->enemyWasRemoved(character);
    removeFromLists(character, true);
    removeCharacter(character);
}

void Level::removeFromLists(const std::shared_ptr<Character>& character, bool fromKillList) {
    if (!character) return;
    // Deferring also keeps membership stable during a shot: a target that asks to be removed while
    // dying is still in killList_ when updateKillsWithCharacter classifies it.
    if (walking_ > 0) {
        pendingRemovals_.push_back({character, fromKillList});
        return;
    }
    if (fromKillList) {
        eraseFrom(killList_, character);
        return;
    }
    eraseFrom(charactersList_, character);
    eraseFrom(drawList_, std::static_pointer_cast<SceneObject>(character));
}

void Level::applyPendingRemovals() {
    std::vector<PendingRemoval> pending;
    // The queue is moved to a local vector first, so the loop never iterates over the member that
    // removeFromLists may append to.
    pending.swap(pendingRemovals_);
    for (const auto& removal : pending) removeFromLists(removal.character, removal.fromKillList);
}

void Level::growTargetsByFactor(float factor) {
    // Only targets present now are grown here; the stored factor serves the ones added later. A
    // second call grows the present ones again, by its own factor.
    for (const auto& character : killList_) character->growTarget(factor);
    growFactor_ = factor;
}

bool Level::contains(const CharacterList& list, const std::shared_ptr<Character>& character) const {
    return std::find(list.begin(), list.end(), character) != list.end();
}

// ---- bounds ---------------------------------------------------------------

float Level::maxBoundX() { return float(double(bg_size()) * 0.5 + 0.05); }
float Level::minBoundX() { return float(-double(bg_size()) * 0.5 - 0.05); }
float Level::maxBoundY() { return bg_size() * 0.5f; }
float Level::minBoundY() { return -bg_size() * 0.5f; }

// The margin of one hit-area width lets a character leave the view fully before it counts as gone.
// At the default size, with a width of 0.1, it is out once x exceeds 1.925. A character without a
// main target is measured at x 0 with no width.
bool Level::isOutOfBoundsRight(const std::shared_ptr<Character>& character) {
    if (!character) return false;
    const auto& target = character->mainTarget();
    const float x = target ? target->getPos().x : 0, w = target ? target->getHorizDim() : 0;
    return x > maxBoundX() + w;
}

bool Level::isOutOfBoundsLeft(const std::shared_ptr<Character>& character) {
    if (!character) return false;
    const auto& target = character->mainTarget();
    const float x = target ? target->getPos().x : 0, w = target ? target->getHorizDim() : 0;
    return x < minBoundX() - w;
}

bool Level::isOutOfBounds(const std::shared_ptr<Character>& character) {
    return isOutOfBoundsRight(character) || isOutOfBoundsLeft(character);
}

// ---- shots ----------------------------------------------------------------

namespace {

// The shot's displacement per unit of wind and of distance, scaled by the
// scope radius and the zoom.
constexpr double kWindShift = 0.01853;
// Negative, so a greater distance lowers the y of the landing point.
constexpr double kDistanceDrop = -0.0002306;

// k * (r * (factor * amount)): k the zoom over the scope's scale, r the scope radius.
double shotOffset(double factor, float amount) {
    // With no aim the radius is taken as 0, so wind and distance shift nothing. With radius 0.5, a
    // zoom ratio of 2 and wind 10, the shift is 2 * (0.5 * (10 * 0.01853)) = 0.1853.
    const auto aim = GameLogic::getAim();
    const double k = double(GameLogic::getScaleFactor() / GameLogic::getScaleFactorAim());
    const double r = aim ? double(aim->radius()) : 0.0;
    return k * (r * (double(amount) * factor));
}

}  // namespace

Point Level::shotPosWithWindAndDistance(Point p) const {
    return {float(double(p.x) + shotOffset(kWindShift, wind_)), float(double(p.y) + shotOffset(kDistanceDrop, distance_))};
}

// The inverse of shotPosWithWindAndDistance. The shift does not depend on the point, so negating
// both factors is enough: if wind carries a shot 0.1853 to the right, the circle sits 0.1853 left
// of the target.
Point Level::killCirclePosForCharacter(const std::shared_ptr<Character>& character) const {
    const Point c = (character && character->mainTarget()) ? character->mainTarget()->getPos() : Point{};
    return {float(double(c.x) + shotOffset(-kWindShift, wind_)), float(double(c.y) + shotOffset(-kDistanceDrop, distance_))};
}

void Level::checkForDeath(Point p) {
    const Point s = shotPosWithWindAndDistance(p);
    // This and the total below must run before anyone dies, since both count living characters
    // only. After the loop the victims would be missing and a good shot would reset the streak.
    willShootAt(s);
    const int32_t n = totalKillsWithShot(s);
    tellWeeklyChallengeOfShot(n);
    {
        // Members the shot adds (a death dropping something) are not shot themselves.
        ListWalk walk(*this);
        // Fixing the count leaves out members appended during the shot. An index is used since an
        // append can invalidate iterators.
        const size_t count = charactersList_.size();
        for (size_t i = 0; i < count && i < charactersList_.size(); ++i) {
            const std::shared_ptr<Character> character = charactersList_[i];
            if (!character->isAlive() || !character->isPresent(s)) continue;
            // Each character is stopped only by its own prop; one bullet can
            // kill everyone whose hit area holds the point.
            if (auto prop = obstacleBlockingAtShotPos(character, s)) {
                prop->hitConsequence();
                continue;
            }
            // An immortal character ignores the shot without any reaction, whereas a protected one
            // is told of it.
            if (character->isImmortal()) continue;
            if (character->isImmortalByProtection()) {
                character->shotButProtected();
                continue;
            }
            character->die();
            // An invulnerable one stays alive, and is no kill.
            if (!character->isAlive()) updateKillsWithCharacter(character);
        }
    }
    // Runs once the walk above has closed, so characters removed by the shot no longer react. The
    // number passed was taken before the shot and includes people shielded by a prop.
    checkForReactionToNKills(n);
    checkEndAfterShooting();
}

// The weekly challenge hears of shots only in the two groups of the return-rate
// test that play without soft currency.
void Level::tellWeeklyChallengeOfShot(int32_t kills) {
    const ABTestManagerSniper& tests = ABTestManagerSniper::sharedABTestManager();
    const int returnRate = tests.getTestForTestKey("kABTest_returnRateTest");
    const int noSoftCurrency = tests.getTestForTestKey("kABTest_NoSoftCurrencyMode");
    // Both tests must match; otherwise neither hits nor misses are reported.
    if ((returnRate != 8 && returnRate != 9) || (noSoftCurrency != 1 && noSoftCurrency != 3)) return;
    WeeklyChallenge& challenge = WeeklyChallenge::sharedInstace();
    if (kills > 0)
        challenge.killedPeople(uint32_t(kills));
    else
        challenge.missedShot();
}

// Counts targets only and respects props, unlike totalKillsWithShot. If a shot reaches two exposed
// targets, an innocent and a target behind a prop, this answers 2 and the total answers 4.
int32_t Level::killsWithShot(Point p) {
    int32_t count = 0;
    for (const auto& character : charactersList_) {
        if (!character->isAlive() || !character->isPresent(p) || !contains(killList_, character)) continue;
        if (obstacleBlockingAtShotPos(character, p) || character->isImmortal()) continue;
        ++count;
    }
    return count;
}

int32_t Level::totalKillsWithShot(Point p) {
    int32_t count = 0;
    for (const auto& character : charactersList_)
        if (character->isAlive() && character->isPresent(p) && !contains(objectList_, character)) ++count;
    return count;
}

void Level::willShootAt(Point p) {
    const int32_t kills = killsWithShot(p);
    // Hitting only an innocent also gives 0 here, so it ends the streak just as a miss does.
    if (kills == 0) {
        streak_ = 0;
        return;
    }
    streak_ += kills;
    maxStreak_ = std::max(maxStreak_, streak_);
    // Adds the targets, not the shot: a triple kill raises multikills_ by 3, while a single kill
    // adds nothing.
    if (kills >= 2) multikills_ += kills;
}

void Level::updateKillsWithCharacter(const std::shared_ptr<Character>& character) {
    const std::shared_ptr<Chapter> chapter = LevelManager::sharedLevelManager().curChapter();
    if (!chapter || !character) return;
    // A lamp or a bell put out is a prop, nobody's death: neither target nor innocent.
    if (character->characterType() == Character::kTypeLight) return;
    const bool target = contains(killList_, character);
    // In the endless mission only targets are counted; other deaths leave the chapter's counters
    // unchanged.
    if (isInfinityLevel()) {
        if (target) chapter->setNKillsTarget(chapter->nKillsTarget() + 1);
        return;
    }
    // Membership of the kill list is tested first, so a client who is also a target counts as a
    // target.
    if (target)
        chapter->setNKillsTarget(chapter->nKillsTarget() + 1);
    else if (character->client())
        chapter->setNKillsClient(chapter->nKillsClient() + 1);
    else
        chapter->setNKillsInnocent(chapter->nKillsInnocent() + 1);
}

// Told to every character in the list, living or dead; the character itself decides whether to
// react.
void Level::checkForReactionToNKills(int32_t count) {
    ListWalk walk(*this);
    const size_t members = charactersList_.size();
    for (size_t i = 0; i < members && i < charactersList_.size(); ++i) {
        const std::shared_ptr<Character> character = charactersList_[i];
        character->checkForReactionAfterNKills(count);
    }
}

std::shared_ptr<Obstacle> Level::obstacleBlockingAtShotPos(const std::shared_ptr<Character>& character, Point p) {
    // Goes from the end of the list, the front of the scene, towards the back.
    for (size_t i = drawList_.size(); i-- > 0;) {
        auto prop = std::dynamic_pointer_cast<Obstacle>(drawList_[i]);
        if (!prop) continue;
        // Every remaining entry has a lower index than this prop, so none of them can stand in
        // front of the character either. Stopping here is therefore exact, not just quicker.
        if (!obstacleInFrontOfCharacter(prop, character)) return nullptr;
        if (prop->isPresent(p)) return prop;
    }
    return nullptr;
}

bool Level::obstacleInFrontOfCharacter(const std::shared_ptr<Obstacle>& prop,
                                       const std::shared_ptr<Character>& character) {
    // Indices compared unsigned: a member missing from the list sorts last.
    auto indexOf = [&](const std::shared_ptr<SceneObject>& member) -> size_t {
        auto found = std::find(drawList_.begin(), drawList_.end(), member);
        return found == drawList_.end() ? size_t(-1) : size_t(found - drawList_.begin());
    };
    // A character missing from the draw list gets the largest index, so no prop can shield it. Two
    // missing members compare equal, which also answers false.
    return indexOf(prop) > indexOf(character);
}

// ---- achievements ---------------------------------------------------------

std::string Level::achievementRewardString() {
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%i", achievementReward());
    return text;
}

// ---- the result -----------------------------------------------------------

void Level::checkEndAfterShooting() {
    // Loss goes first and the first result stands, so a shot that kills the last target together
    // with an innocent loses the mission.
    checkForLossAfterShooting();
    checkForWinAfterShooting();
}

void Level::checkEndInLogic() {
    checkForLossInLogic();
    checkForWinInLogic();
}

void Level::checkForLossAfterShooting() {
    // The order of the rules matters: a dead client also satisfies killedAnInnocent, so the client
    // rule must come first or code 9 would never be reached.
    setFirstLoss({{&Level::killedAClient, 9},
                  {&Level::killedAnInnocent, 8},
                  {&Level::missedTheShot, 18},
                  {&Level::raisedAlarms, 17},
                  {&Level::killedBeforeDueTime, 16}});
}

void Level::checkForWinAfterShooting() {
    // The base class can be won only here, right after a shot, because its checkForWinInLogic does
    // nothing. A target that dies in some other way does not win the mission until the next shot.
    if (myResult != 0 || !killListDone()) return;
    myResult = 1;
    timeOfResult_ = GameLogic::getGameTime();
}

void Level::checkForLossInLogic() {
    // Client stands before innocent for the same reason as in the shot rules. Deaths caused by a
    // shot have normally been given 8 or 9 already within checkForDeath, which leaves 10 and 11 to
    // deaths that came about otherwise.
    setFirstLoss({{&Level::timeHasElapsed, 13},
                  {&Level::timeOfReactionHasElapsed, 14},
                  {&Level::clientWasKilled, 10},
                  {&Level::innocentWasKilled, 11},
                  {&Level::enemyEscaped, 15},
                  {&Level::playerWasKilled, 19}});
}

void Level::setFirstLoss(std::initializer_list<LossRule> rules) {
    if (myResult != 0) return;
    for (const LossRule& rule : rules) {
        // Calling through the member pointer still dispatches virtually, so a mission changes a
        // rule by overriding its predicate. Predicates after the first match are not called.
        if (!(this->*rule.predicate)()) continue;
        myResult = rule.code;
        timeOfResult_ = GameLogic::getGameTime();
        return;
    }
}

void Level::setGameResult(int32_t code) {
    if (myResult != 0) return;
    timeOfResult_ = GameLogic::getGameTime();
    myResult = code;
}

void Level::killPlayer() {
    if (myResult != 0) return;
    myResult = 19;
    // A time that has already been stored is kept; -1 marks that there is none.
    if (timeOfResult_ < 0) timeOfResult_ = GameLogic::getGameTime();
}

Text Level::comment() {
    // The mission's own text for the code wins over the general ones. The hook is called twice, so
    // an override should give the same answer both times.
    if (commentForGameResult(myResult)) return commentForGameResult(myResult);
    switch (myResult) {
        case 1: return winComment();
        case 8: return killedAnInnocentComment();
        case 9: return killedAClientComment();
        case 10: return clientWasKilledComment();
        case 11: return innocentWasKilledComment();
        case 13: return timeHasElapsedComment();
        case 14: return timeOfReactionHasElapsedComment();
        case 15: return enemyEscapedComment();
        case 16: return killedBeforeDueTimeComment();
        case 17: return raisedAlarmsComment();
        case 18: return missedTheShotComment();
        case 19: return playerWasKilledComment();
        // Covers the undecided 0 and codes without a text, such as 12.
        default: return std::nullopt;
    }
}

// Runs on every frame and does nothing until a result stands.
void Level::goFimDaFaseAfterResult() {
    if (myResult == 0) return;
    const std::shared_ptr<Chapter> chapter = LevelManager::sharedLevelManager().curChapter();
    if (chapter && chapter->number() == Chapter::getChapterNumberBasedOnChapterClassType(typeid(Chapter_FastTrack))) {
        RecordsManager& r = theRecord();
        const int32_t status = myResult == 1 ? 1 : -1;
        // A win turns the unlock on, while a loss leaves the flag as it was, so an unlock gained
        // earlier survives a failed attempt.
        const bool unlockAll = myResult == 1 ? true : r.shouldUnlockAllChapters();
        // The same values on every frame until the end: written once, when they change.
        if (r.fastTrackStatus() != status || r.shouldUnlockAllChapters() != unlockAll) {
            r.setFastTrackStatus(status);
            r.setShouldUnlockAllChapters(unlockAll);
            r.save();
        }
    }
    // Measured in game time. With the default DT of 4, a result at 30 ends the mission on the
    // first frame later than 34, which leaves time for the death animation.
    if (GameLogic::getGameTime() - timeOfResult_ > DT()) GameLogic::fimDaFase(myResult);
}

void Level::sendEventFirstTime() {
    if (!shouldSendGeneralEventsByData()) return;
    LevelManager& manager = LevelManager::sharedLevelManager();
    // Chapter 0 is reported when no chapter is current.
    const int chapter = manager.curChapter() ? manager.curChapter()->number() : 0;
    char text[64];
    std::snprintf(text, sizeof text, "Capitulo %d Missao %d", chapter, manager.level());
    GameAnalytics::sendEventWithParameters("jogou fase pela 1a vez _cliente",
                                           Value(Value::Dictionary{{"v4.7", Value(std::string(text))}}));
}

void Level::startMission() {
    if (missionStarted_) return;
    // Set before the call, so a startMission made from within missionDidStart does not run the
    // work twice.
    missionStarted_ = true;
    missionDidStart();
}

// ---- predicates -----------------------------------------------------------

// A dead member of the characters list that is neither a target nor an object
// counts as a killed innocent (or a killed client when it is one).
bool Level::anyDeadCounting(bool clientsOnly) {
    for (const auto& character : charactersList_) {
        // The kill list is consulted at the time of the call, so a script that takes a dead
        // character out of killList_ alone turns it into an innocent here.
        if (character->isAlive() || contains(killList_, character) || contains(objectList_, character)) continue;
        if (!clientsOnly || character->client()) return true;
    }
    return false;
}

// The four predicates share two answers but have separate names, so a mission can override the
// check after a shot (codes 8 and 9) without touching the one in the frame step (10 and 11).
bool Level::killedAnInnocent() { return anyDeadCounting(false); }
bool Level::innocentWasKilled() { return anyDeadCounting(false); }
bool Level::killedAClient() { return anyDeadCounting(true); }
bool Level::clientWasKilled() { return anyDeadCounting(true); }

bool Level::killListDone() {
    // An empty kill list counts as done, so a mission without targets is won by the first shot
    // that breaks no loss rule.
    return std::none_of(killList_.begin(), killList_.end(), [](const auto& c) { return c->isAlive(); });
}

// ---- drawing --------------------------------------------------------------

std::vector<std::string> Level::texturesArray() const {
    ImageManager& images = ImageManager::sharedImageManager();
    std::vector<std::string> list;
    // The scope's texture is listed only while an aim exists.
    if (auto aim = GameLogic::getAim()) list.push_back(aim->aimTexture());
    list.push_back(images.blood_ground());
    list.push_back(images.rocket_explosion());
    list.push_back(images.hurt());
    list.push_back(images.windowFrame());
    return list;
}

// Painted back to front, so the order is what the player sees: the window frame covers the scene,
// the scope covers the frame, and the death animation covers the scope. An override has to keep
// this order for the parts it reuses.
void Level::draw() {
    drawBackGround();
    drawDrawList();
    drawMasks();
    drawWindowFrame();
    if (auto aim = GameLogic::getAim()) aim->drawAtLevel();
    drawPlayerDeath();
    drawWindDistanceHelper();
}

void Level::drawDrawList() {
    ListWalk walk(*this);
    const size_t count = drawList_.size();
    for (size_t i = 0; i < count && i < drawList_.size(); ++i) {
        // Holds the member while it draws, even if its drawing changes the list.
        std::shared_ptr<SceneObject> member = drawList_[i];
        member->draw();
    }
}

void Level::drawBackGround() {
    // The texture has to be bound before the frame is drawn, because the draw call names only a
    // frame and not its texture.
    ImageManager::sharedImageManager().bind_hotel();
    const Point o = bg_origin();
    drawWithXSize(FrameRegistry::shared().frame("tc_background"), o.x, o.y, bg_size());
}

void Level::drawWindowFrame() { drawWindowFrameTinted(Color{1, 1, 1, 1}); }

void Level::drawWindowFrameNightVision() {
    ImageManager::sharedImageManager().bind_windowFrameNightVision();
    drawWindowFrameQuads(Color{1, 1, 1, 1}, 0, 0);
}

void Level::drawWindowFrameTinted(const Color& inner, float innerRight, float innerNarrower) {
    ImageManager::sharedImageManager().bind_windowFrame();
    drawWindowFrameQuads(inner, innerRight, innerNarrower);
}

// Draws two rectangles of equal height, the wider black one first, so black remains visible only
// beside the inner one. At size 3.55 the outer is 5.5451 wide and the inner 5.041. Moving or
// narrowing the inner rectangle uncovers more black. The caller must have bound the texture.
void Level::drawWindowFrameQuads(const Color& inner, float innerRight, float innerNarrower) {
    const Point o = bg_origin();
    const double s = bg_size();
    const float x = float(double(o.x) - 0.0043 * s), y = float(double(o.y) + 0.002 * s);
    setColor({0, 0, 0, 1});
    drawRectangle2(x, y, float(1.562 * s), float(1.45 * s));
    setColor(inner);
    drawRectangle2(float(double(x) + innerRight), y, float(1.42 * s - innerNarrower), float(1.45 * s));
    // The colour remains set between draws, so without this reset whatever is drawn next would be
    // tinted.
    setColor({1, 1, 1, 1});
}

void Level::drawPlayerDeath() {
    if (myResult != 19) return;
    const auto aim = GameLogic::getAim();
    const float r = aim ? aim->radius() : 0;
    const Point camera = GameLogic::getPosicaoCamera();
    Point centre;
    float width;
    switch (GameLogic::getGameMode()) {
        case 1:
            centre = camera;
            // In this mode the animation is centred on the camera. With a radius of 0.4 it is 0.6
            // wide, or 1.2 in a massive kill mission that is not zoomed in.
            width = (isMassiveKillMission() && !GameLogic::getZoomedIn()) ? r * 3.0f : r * 1.5f;
            break;
        case 0: {
            const float k = GameLogic::getScaleFactor() / GameLogic::getScaleFactorAim();
            const Point p = aim ? aim->pos() : Point{};
            // Here the animation follows the scope. Its position is scaled by the same zoom ratio
            // as the shot offsets and added to the camera: with a ratio of 0.5, a scope at (0.4,
            // 0.2) lies (0.2, 0.1) from the camera.
            centre = {camera.x + p.x * k, camera.y + p.y * k};
            width = r * 1.5f;
            break;
        }
        default: return;
    }
    ImageManager::sharedImageManager().bind_hurt();
    FrameRegistry& registry = FrameRegistry::shared();
    const std::array<const FrameRecord*, 4> frames = {&registry.frame("tc_hurt_01"), &registry.frame("tc_hurt_02"),
                                                      &registry.frame("tc_hurt_03"), &registry.frame("tc_hurt_04")};
    const TimeTable& times = registry.timeTable("tpf_hurt_aim", 4);
    // The animation is timed from the result, so whatever sets code 19 must store timeOfResult_
    // too, as killPlayer and setGameResult do.
    drawAnimationOnce(frames, times, 4, GameLogic::getGameTime() - timeOfResult_, centre.x, centre.y, width);
}

// Marks where to aim rather than where the target stands, so with wind or distance the circle sits
// beside its target. The angle follows game time, so all circles turn together and stop when that
// clock stops.
void Level::drawKillCircles() {
    const FrameRecord& circle = FrameRegistry::shared().frame("tc_hurt_20");
    const float angle = float(GameLogic::getGameTime() * 40);
    ListWalk walk(*this);
    for (size_t i = 0; i < killList_.size(); ++i) {
        const std::shared_ptr<Character> character = killList_[i];
        if (!character->isAlive()) continue;
        // Bound again for each circle, so the loop does not depend on which texture is current.
        ImageManager::sharedImageManager().bind_hurt();
        const Point centre = killCirclePosForCharacter(character);
        // A hit area 0.1 wide gets a circle 0.45 wide; a character without a main target gets a
        // width of 0.
        const float width = (character->mainTarget() ? character->mainTarget()->getHorizDim() : 0) * 4.5f;
        drawWithXSizeRotated(circle, centre.x, centre.y, width, angle);
    }
}

// Hides the controls and labels that only some missions use. An override that calls this base
// version must do so before showing its own, or they would be hidden again.
void Level::loadUI() {
    GameScreen& screen = GameLogic::gameScreen();
    for (HudOutlet outlet : {HudOutlet::buttonMoveLeft, HudOutlet::buttonMoveRight, HudOutlet::lb_bonusTime,
                             HudOutlet::lb_time, HudOutlet::lb_killComment, HudOutlet::lb_multiKill,
                             HudOutlet::lb_streak, HudOutlet::lb_score, HudOutlet::lb_killedAnInnocent})
        screen.setHidden(outlet, true);
}

}  // namespace qm
