/*
 * Runs an actor's script around one pointer, curBehavior_: the behaviour it holds is stepped,
 * drawn and asked for the facing. The constructor or an initialiser fills in the script first;
 * then each frame goes through behaviourLogicCurTime, which moves the pointer along the main or
 * the reaction list, while react and die redirect it from outside. Life is not stored: a character
 * is dead once the pointer equals deathBehavior_, so code that assigns either of them also decides
 * that. The vision list, which may be shared, settles whether a silenced shot is noticed.
 */
#include "game/engine/Character.h"

#include <algorithm>

#include "core/Log.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/behaviors/Behavior_Running_Desperate_Forth.h"
#include "game/behaviors/Behavior_exclamate.h"
#include "game/engine/Aim.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "game/records/Chapter.h"
#include "game/support/SoundManager.h"

namespace qm {
namespace {

constexpr int32_t kStyleBell = 40;
// The death that keeps moving the body after the character has died.
constexpr const char* kDriftingDeath = "Behavior_Death_Parashooter";

}  // namespace

// deathBehavior_ stays null here, yet the character is alive because its current behaviour is not.
// If die() comes before one is set, the current behaviour becomes null too, and two equal nulls
// read as dead.
Character::Character(float size, std::shared_ptr<Target> mainTarget, Point pos, BehaviorList behaviorList,
                     int32_t behaviorLoopIndex)
    : mainTarget_(std::move(mainTarget)) {
    setUp(size, pos, std::move(behaviorList), behaviorLoopIndex);
}

// ---- initialisers ---------------------------------------------------------

void Character::setUp(float size, Point pos, BehaviorList list, int32_t loopIndex) {
    if (list.empty()) {
        QM_LOG_ERROR("a character needs at least one behaviour; it stands idle");
        list.push_back(std::make_shared<Behavior>());
    }
    pos_ = pos;
    size_ = size;
    behaviorList_ = std::move(list);
    behaviorLoopIndex_ = loopIndex;
    curBehavior_ = behaviorList_.front();
}

void Character::initWithSizeAtPosBehaviorListBehaviorLoopIndexDeath(float size, Point pos, BehaviorList list,
                                                                    int32_t loopIndex,
                                                                    std::shared_ptr<Behavior> death) {
    setUp(size, pos, std::move(list), loopIndex);
    // Needs setUp first, as the offset comes from the behaviour it made current. A size of 2 gives
    // a radius of 0.146.
    const Point offset = curBehavior_->dPosForSize(size);
    mainTarget_ = Target::initWithRadiusAtPos(size * kTargetRadiusPerSize, {pos.x + offset.x, pos.y + offset.y});
    deathBehavior_ = std::move(death);
}

void Character::initWithSizeAtPosBehaviorListBehaviorLoopIndex(float size, Point pos, BehaviorList list,
                                                               int32_t loopIndex) {
    initWithSizeAtPosBehaviorListBehaviorLoopIndexDeath(size, pos, std::move(list), loopIndex,
                                                        std::make_shared<Behavior_Death>());
}

void Character::initWithRadiusSizeAtPosBehaviorListBehaviorLoopIndex(float radius, float size, Point pos,
                                                                     BehaviorList list, int32_t loopIndex) {
    setUp(size, pos, std::move(list), loopIndex);
    const Point offset = curBehavior_->dTargetPos();
    mainTarget_ = Target::initWithRadiusAtPos(radius, {pos.x + offset.x, pos.y + offset.y});
    deathBehavior_ = std::make_shared<Behavior_Death>();
}

void Character::initWithSizeTargetWidthTargetHeightTargetPosAtPosBehaviorListBehaviorLoopIndex(
    float size, float targetWidth, float targetHeight, Point targetPos, Point pos, BehaviorList list,
    int32_t loopIndex) {
    setUp(size, pos, std::move(list), loopIndex);
    // Takes the position as given; a later updateTargetPos moves the rectangle to pos_ plus the
    // current behaviour's offset.
    mainTarget_ = Target::initWithWidthHeightAtPos(targetWidth, targetHeight, targetPos);
    deathBehavior_ = std::make_shared<Behavior_Death>();
}

// ---- the hit area ---------------------------------------------------------

void Character::updateTargetPosWithDPos(Point offset) {
    if (mainTarget_) mainTarget_->setPos({pos_.x + offset.x, pos_.y + offset.y});
}

void Character::updateTargetPos() { updateTargetPosWithDPos(curBehavior_ ? curBehavior_->dTargetPos() : Point{}); }

// ---- the script -----------------------------------------------------------

void Character::behaviourLogicCurTime(double dt, double curTime) {
    if (!isAlive() && !(deathBehavior_ && deathBehavior_->name() == kDriftingDeath)) return;
    // Held for the step: a behaviour may change the character's lists.
    const std::shared_ptr<Behavior_exclamate> exclamation = exclamate_;
    if (exclamation) exclamation->applyToCharacterDtCurTime(*this, dt, curTime);
    const std::shared_ptr<Behavior> current = curBehavior_;
    if (!current || !current->applyToCharacterDtCurTime(*this, dt, curTime)) return;
    // A death that reports an end stays current: there is no way back from death.
    if (!isAlive()) return;
    current->didFinish(*this);
    // Membership picks the list, compared by identity after didFinish has run. While the current
    // behaviour is in the reaction list its successors come from there too, so the main script is
    // not resumed from here.
    const bool reacting = reactionBehaviorList_ && std::find(reactionBehaviorList_->begin(),
                                                             reactionBehaviorList_->end(),
                                                             current) != reactionBehaviorList_->end();
    if (reacting)
        proceedToNextBehaviorInListIndex(*reactionBehaviorList_, reactionBehaviorLoopIndex_);
    else
        proceedToNextBehaviorInListIndex(behaviorList_, behaviorLoopIndex_);
    // Started even when it is the same object as before, which is how a list of one repeats.
    if (const std::shared_ptr<Behavior> next = curBehavior_) next->didStart(*this);
}

// With three different behaviours and loop index 1 the order is 0, 1, 2, 1, 2 and so on, so the
// first plays once. Index 3 or -1 restarts at 0. An empty list leaves the current behaviour in
// place.
void Character::proceedToNextBehaviorInListIndex(const BehaviorList& list, int32_t loopIndex) {
    if (list.empty()) return;
    prevBehavior_ = curBehavior_;
    const auto found = std::find(list.begin(), list.end(), curBehavior_);
    const bool last = found == list.end() || found + 1 == list.end() || list.back() == curBehavior_;
    if (!last) {
        curBehavior_ = *(found + 1);
        return;
    }
    // After the last element (or one the list does not hold): the loop index, or the start when it lies outside.
    curBehavior_ = (loopIndex >= 0 && size_t(loopIndex) < list.size()) ? list[size_t(loopIndex)] : list.front();
}

// Queues without starting: an idle reaction list waits for react() to make its front current.
void Character::append_Behavior(std::shared_ptr<Behavior> behavior) {
    createReactionBehaviorList();
    reactionBehaviorList_->push_back(std::move(behavior));
}

void Character::append_RunningDesperateToSpeedDirSize(Point to, float speed, int32_t dir, float size) {
    append_Behavior(Behavior_Running_Desperate::atDirSizeSpeedDestination(dir, size, speed, to));
}

void Character::append_RunningDesperateForthSpeedDirSize(Point to, float speed, int32_t dir, float size) {
    append_Behavior(Behavior_Running_Desperate_Forth::atDirSizeSpeedDestination(dir, size, speed, to));
}

// ---- death ----------------------------------------------------------------

void Character::die() {
    if (invunerable_ || !isAlive()) return;
    if (mainTarget_) mainTarget_->setShootTime(GameLogic::getGameTime());
    prevBehavior_ = curBehavior_;
    // Switched before didStart, so that isAlive() is already false while the death behaviour
    // starts.
    curBehavior_ = deathBehavior_;
    if (const std::shared_ptr<Behavior> death = curBehavior_) death->didStart(*this);
    if (characterType() == kTypeLight)
        SoundManager::playSoundFileFormatInLoop(style_ == kStyleBell ? "bell" : "lampada_4", "wav", false);
}

void Character::shotButProtected() {
    if (invunerable_ || !isAlive()) return;
    if (mainTarget_) mainTarget_->setShootTime(GameLogic::getGameTime());
    wasJustShot_ = true;
}

void Character::updateNKills() {
    const std::shared_ptr<Chapter> chapter = LevelManager::sharedLevelManager().curChapter();
    if (!chapter) return;
    const std::shared_ptr<Level> level = LevelManager::sharedLevelManager().curLevel();
    // The kill list comes first, so a client on it counts as a target. Call this while the
    // character is still listed; after its removal the same death would count as client or
    // innocent.
    const bool target = level && std::any_of(level->killList().begin(), level->killList().end(),
                                             [this](const auto& c) { return c.get() == this; });
    if (target)
        chapter->setNKillsTarget(chapter->nKillsTarget() + 1);
    else if (client_)
        chapter->setNKillsClient(chapter->nKillsClient() + 1);
    else
        chapter->setNKillsInnocent(chapter->nKillsInnocent() + 1);
}

// ---- reactions ------------------------------------------------------------

void Character::setExclamate(std::shared_ptr<Behavior_exclamate> exclamation) { exclamate_ = std::move(exclamation); }

void Character::createExclamation() {
    if (exclamate_) return;
    exclamate_ = std::make_shared<Behavior_exclamate>();
    exclamate_->didStart(*this);
}

// Does not test isAlive() itself: on a dead character the switch to a reaction would make the
// current behaviour differ from the death one, and it would count as alive. The check belongs
// before the call, as in checkForReactionAfterNKills.
void Character::react() {
    if (invisible_) return;
    if (shouldExclamate_) {
        // The first reaction makes the mark (which starts it); later ones start it again.
        if (exclamate_) exclamate_->didStart(*this);
        else createExclamation();
    } else {
        // An empty reaction list is no reaction either: it has nothing to run.
        if (!reactionBehaviorList_ || reactionBehaviorList_->empty()) return;
        const BehaviorList& reaction = *reactionBehaviorList_;
        // Already reacting: the running reaction is neither restarted nor given a new time.
        if (std::find(reaction.begin(), reaction.end(), curBehavior_) != reaction.end()) return;
        prevBehavior_ = curBehavior_;
        curBehavior_ = reaction.front();
        if (const std::shared_ptr<Behavior> first = curBehavior_) first->didStart(*this);
    }
    timeOfReaction_ = GameLogic::getGameTime();
}

void Character::checkForReactionAfterNKills(int32_t n) {
    if (blockReaction_ || !isAlive()) return;
    const std::shared_ptr<Aim> aim = GameLogic::getAim();
    if (aim && aim->isSilenced()) {
        // With a vision list n plays no part: a silenced shot that kills two strangers leaves this
        // character calm if nobody it watches is dead. An empty list therefore sees nothing,
        // unlike no list at all, where n = 1 is enough. Without an aim the shot counts as
        // unsilenced.
        if (visionList_ ? !checkForKillsInVision() : n < 1) return;
    }
    react();
}

bool Character::shouldReact() const {
    if (blockReaction_ || !isAlive()) return false;
    if (!reactionBehaviorList_ && !shouldExclamate_) return false;
    return !visionList_ || checkForKillsInVision();
}

// Looks at who is dead now, not at who died from this shot, so one dead character keeps the answer
// true as long as it stays listed and something still owns it.
bool Character::checkForKillsInVision() const {
    if (!visionList_) return false;
    // A watched character the mission has let go of was never seen dying.
    return std::any_of(visionList_->begin(), visionList_->end(), [](const std::weak_ptr<Character>& watched) {
        const std::shared_ptr<Character> c = watched.lock();
        return c && !c->isAlive();
    });
}

// ---- vision ---------------------------------------------------------------

int32_t Character::facingTowards(const Character& c) const {
    // Only x counts, however far apart the two are in y. From x = 1, a character at x = 3 lies
    // east and one at x = 1 gives none, so a watcher facing east neither adds nor drops the
    // latter.
    const float dx = c.pos_.x - pos_.x;
    if (dx > 0) return Behavior::East;
    if (dx < 0) return Behavior::West;
    return Behavior::None;
}

bool Character::inVision(const Character& c) const {
    return visionList_ && std::any_of(visionList_->begin(), visionList_->end(),
                                      [&c](const std::weak_ptr<Character>& w) { return w.lock().get() == &c; });
}

void Character::updateVisionListEW(const CharacterList& characters) {
    if (!visionList_) return;
    for (const auto& c : characters) checkAddVisionEWForCharacter(c);
    // Walk a copy: the removals change the list.
    std::vector<std::shared_ptr<Character>> watched;
    for (const auto& w : *visionList_)
        if (auto c = w.lock()) watched.push_back(std::move(c));
    for (const auto& c : watched) checkRemoveVisionEWForCharacter(c);
}

void Character::checkAddVisionEWForCharacter(const std::shared_ptr<Character>& character) {
    if (!character || character.get() == this || !visionList_ || !curBehavior_) return;
    // Testing membership first keeps repeated frames from piling up entries, and in a shared list
    // it counts what the other holders added.
    if (curBehavior_->dir() == facingTowards(*character) && !inVision(*character)) visionList_->push_back(character);
}

void Character::checkRemoveVisionEWForCharacter(const std::shared_ptr<Character>& character) {
    if (!character || !curBehavior_ || !inVision(*character)) return;
    // Facing east, it drops whoever has a smaller x; one at the same x stays.
    if (curBehavior_->dir() == oppositeDir(facingTowards(*character))) removeCharacterFromVisionList(character);
}

void Character::addCharacterToVisionList(const std::shared_ptr<Character>& character) {
    if (visionList_) visionList_->push_back(character);
}

void Character::removeCharacterFromVisionList(const std::shared_ptr<Character>& character) {
    if (!visionList_) return;
    // Erases every copy, since a character may be listed more than once. A null argument matches
    // the expired entries, whose lock() is null, and clears those.
    std::erase_if(*visionList_, [&character](const std::weak_ptr<Character>& w) {
        return w.lock() == character;
    });
}

bool Character::seesCharacter(const std::shared_ptr<Character>& character) const {
    return character && inVision(*character);
}

// ---- drawing --------------------------------------------------------------

void Character::draw() {
    // Hides the body and its mark, while behaviourLogicCurTime goes on stepping the script.
    if (invisible_) return;
    if (const std::shared_ptr<Behavior> current = curBehavior_) current->draw(*this);
    if (const std::shared_ptr<Behavior_exclamate> exclamation = exclamate_) exclamation->draw(*this);
}

}  // namespace qm
