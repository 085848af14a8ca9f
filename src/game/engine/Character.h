#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/behaviors/Behavior.h"
#include "game/engine/SceneObject.h"
#include "game/engine/Target.h"
#include "platform/Geometry.h"

namespace qm {

class Behavior_exclamate;
class Character;
using BehaviorList = std::vector<std::shared_ptr<Behavior>>;
using CharacterList = std::vector<std::shared_ptr<Character>>;
// The characters one watches; it does not keep them alive. One list may be
// held by several characters: what one adds or removes, all of them see.
using VisionList = std::vector<std::weak_ptr<Character>>;
using SharedVisionList = std::shared_ptr<VisionList>;

// An actor of a mission scene (a person, a boat, an egg, a lamp): a position,
// size and sprite style, a hit area that the shots test, and a script of
// behaviours: a looping main list, an optional reaction list that takes over
// when it reacts to a shot, a death behaviour that takes over when it is
// killed, and an optional exclamation mark above its head. The character is
// alive exactly while its current behaviour is not its death behaviour.
//
// The current and previous behaviours are shared with the lists, so replacing
// a list never leaves them dangling; the vision list only watches. A vision
// list is held by reference: characters given the same list share it, and a
// member may be in it more than once (membership is what counts).
class Character : public SceneObject {
public:
    // 0 person, 1 lamp, 2 egg, 3 boat.
    static constexpr int32_t kTypePerson = 0;
    static constexpr int32_t kTypeLight = 1;
    static constexpr int32_t kTypeEgg = 2;
    static constexpr int32_t kTypeBoat = 3;
    // The radius of a size-1 character's hit circle.
    static constexpr float kTargetRadiusPerSize = 0.073f;

    // An empty character, to be set up by one of the initialisers.
    Character() = default;
    // A character at pos with the hit area given (may be none) and its main
    // script; no death behaviour until one is set.
    Character(float size, std::shared_ptr<Target> mainTarget, Point pos, BehaviorList behaviorList,
              int32_t behaviorLoopIndex = 0);

    // The initialisers. The size-only ones give a hit circle of radius
    // 0.073 x size at pos plus the first behaviour's offset for that size, and
    // all but the first a default death behaviour. None starts the first
    // behaviour: it runs from start time 0.
    void initWithSizeAtPosBehaviorListBehaviorLoopIndexDeath(float size, Point pos, BehaviorList list,
                                                             int32_t loopIndex, std::shared_ptr<Behavior> death);
    void initWithSizeAtPosBehaviorListBehaviorLoopIndex(float size, Point pos, BehaviorList list, int32_t loopIndex);
    // A hit circle of the radius given at pos plus the first behaviour's offset.
    void initWithRadiusSizeAtPosBehaviorListBehaviorLoopIndex(float radius, float size, Point pos, BehaviorList list,
                                                              int32_t loopIndex);
    // A rectangular hit area centred on targetPos (a scene position, not an offset).
    void initWithSizeTargetWidthTargetHeightTargetPosAtPosBehaviorListBehaviorLoopIndex(float size, float targetWidth,
                                                                                       float targetHeight,
                                                                                       Point targetPos, Point pos,
                                                                                       BehaviorList list,
                                                                                       int32_t loopIndex);

    // The opposite direction: (d + 4) mod 8 for 0 to 7, and 8 (none) for any other value.
    static int32_t oppositeDir(int32_t dir) { return (dir >= 0 && dir < 8) ? (dir + 4) % 8 : Behavior::None; }

    // The kind of the current behaviour.
    int32_t state() const { return curBehavior_ ? curBehavior_->type() : Behavior::kTypeNone; }
    virtual int32_t characterType() const { return kTypePerson; }

    bool isPresent(Point p) const { return mainTarget_ && mainTarget_->isPresent(p); }
    bool isOutOfScreen() const { return mainTarget_ && mainTarget_->isOutOfScreen(); }
    bool isOutOfScreenWithScreenWidth(float width) const {
        return mainTarget_ && mainTarget_->isOutOfScreenWithScreenWidth(width);
    }
    // Puts the hit area at the character's position plus the offset.
    void updateTargetPosWithDPos(Point offset);
    // The same with the current behaviour's offset.
    void updateTargetPos();
    void setLeastShootTime(double time) {
        if (mainTarget_) mainTarget_->setLeastShootTime(time);
    }
    double getLeastShootTime(double = 0) const { return mainTarget_ ? mainTarget_->leastShootTime() : 0; }
    // The hit area's dimensions times the factor (cumulative).
    void growTarget(float factor) {
        if (mainTarget_) mainTarget_->growDimBy(factor);
    }

    // The per-frame driver: steps the exclamation and the current behaviour, and
    // moves on through its list when that finishes. A dead character is frozen,
    // except a shot parachutist, whose body goes on drifting.
    virtual void behaviourLogicCurTime(double dt, double curTime);
    void fade() {}
    // The current behaviour becomes the previous one; the next one is the element
    // after it, or after the list's last element the one at the loop index.
    void proceedToNextBehaviorInListIndex(const BehaviorList& list, int32_t loopIndex);
    void appendBehavior(std::shared_ptr<Behavior> behavior) { behaviorList_.push_back(std::move(behavior)); }
    // Appends to the reaction list, creating it first.
    void append_Behavior(std::shared_ptr<Behavior> behavior);
    void createReactionBehaviorList() {
        if (!reactionBehaviorList_) reactionBehaviorList_.emplace();
    }
    // The reaction appenders shared by people, eggs and lamps: run (forth or back
    // by the facing when it starts), or run on forth, from wherever it stands.
    void append_RunningDesperateToSpeedDirSize(Point to, float speed, int32_t dir, float size);
    void append_RunningDesperateForthSpeedDirSize(Point to, float speed, int32_t dir, float size);

    // Nothing for an invulnerable or dead character; otherwise the death behaviour
    // takes over (a lamp rings or breaks).
    virtual void die();
    // A hit that did not kill: stamps the hit area's shot time and wasJustShot.
    void shotButProtected();
    // Adds this death to the chapter's tallies, by kind: target, client or innocent.
    void updateNKills();
    bool isAlive() const { return curBehavior_ != deathBehavior_; }
    // The shot resolution skips an immortal character and only marks one immortal by protection.
    virtual bool isImmortal() const { return false; }
    virtual bool isImmortalByProtection() const { return false; }

    // The exclamation mark, made and started once.
    void createExclamation();
    // Starts the reaction: the exclamation mark, or the first reaction behaviour.
    void react();
    bool didReact() const { return timeOfReaction_ >= 0; }
    // After a shot that n characters were under: a silenced shot makes a
    // watcher react only when it has seen a death, and anyone else only when the
    // shot hit somebody; an unsilenced one makes everybody react.
    void checkForReactionAfterNKills(int32_t n);
    bool shouldReact() const;
    bool checkForKillsInVision() const;

    // Watching along the east-west axis: whoever is in front of the character's
    // facing joins its vision list, whoever is behind it leaves.
    void updateVisionListEW(const CharacterList& characters);
    void checkAddVisionEWForCharacter(const std::shared_ptr<Character>& character);
    void checkRemoveVisionEWForCharacter(const std::shared_ptr<Character>& character);
    void addCharacterToVisionList(const std::shared_ptr<Character>& character);
    void removeCharacterFromVisionList(const std::shared_ptr<Character>& character);
    bool seesCharacter(const std::shared_ptr<Character>& character) const;

    void draw() override;

    Point pos() const { return pos_; }
    // Moves only the character, not its hit area.
    void setPos(Point pos) { pos_ = pos; }
    float size() const { return size_; }
    void setSize(float size) { size_ = size; }
    int32_t style() const { return style_; }
    void setStyle(int32_t style) { style_ = style; }
    const std::shared_ptr<Target>& mainTarget() const { return mainTarget_; }
    void setMainTarget(std::shared_ptr<Target> target) { mainTarget_ = std::move(target); }
    const BehaviorList& behaviorList() const { return behaviorList_; }
    BehaviorList& behaviorList() { return behaviorList_; }
    int32_t behaviorLoopIndex() const { return behaviorLoopIndex_; }
    void setBehaviorLoopIndex(int32_t index) { behaviorLoopIndex_ = index; }
    const std::optional<BehaviorList>& reactionBehaviorList() const { return reactionBehaviorList_; }
    void setReactionBehaviorList(std::optional<BehaviorList> list) { reactionBehaviorList_ = std::move(list); }
    int32_t reactionBehaviorLoopIndex() const { return reactionBehaviorLoopIndex_; }
    void setReactionBehaviorLoopIndex(int32_t index) { reactionBehaviorLoopIndex_ = index; }
    // None (never set): the character takes in every shot that hits somebody.
    const SharedVisionList& visionList() const { return visionList_; }
    // Keeps the list given (none clears it): whoever else holds it shares it.
    void setVisionList(SharedVisionList list) { visionList_ = std::move(list); }
    // A new list of the character's own, holding those given.
    void setVisionList(const CharacterList& list) { visionList_ = makeVisionList(list); }
    // A new list to give to one or more characters.
    static SharedVisionList makeVisionList(const CharacterList& members = {}) {
        return std::make_shared<VisionList>(members.begin(), members.end());
    }
    const std::shared_ptr<Behavior>& curBehavior() const { return curBehavior_; }
    void setCurBehavior(std::shared_ptr<Behavior> behavior) { curBehavior_ = std::move(behavior); }
    const std::shared_ptr<Behavior>& prevBehavior() const { return prevBehavior_; }
    void setPrevBehavior(std::shared_ptr<Behavior> behavior) { prevBehavior_ = std::move(behavior); }
    // The character owns its death behaviour; none leaves it without one.
    const std::shared_ptr<Behavior>& deathBehavior() const { return deathBehavior_; }
    void setDeathBehavior(std::shared_ptr<Behavior> behavior) { deathBehavior_ = std::move(behavior); }
    const std::shared_ptr<Behavior_exclamate>& exclamate() const { return exclamate_; }
    void setExclamate(std::shared_ptr<Behavior_exclamate> exclamation);

    bool client() const { return client_; }
    void setClient(bool client) { client_ = client; }
    bool invisible() const { return invisible_; }
    void setInvisible(bool invisible) { invisible_ = invisible; }
    bool shouldExclamate() const { return shouldExclamate_; }
    void setShouldExclamate(bool exclamate) { shouldExclamate_ = exclamate; }
    bool blockReaction() const { return blockReaction_; }
    void setBlockReaction(bool block) { blockReaction_ = block; }
    bool invunerable() const { return invunerable_; }
    void setInvunerable(bool invunerable) { invunerable_ = invunerable; }
    bool wasJustShot() const { return wasJustShot_; }
    void setWasJustShot(bool shot) { wasJustShot_ = shot; }
    double timeOfReaction() const { return timeOfReaction_; }
    void setTimeOfReaction(double time) { timeOfReaction_ = time; }

protected:
    // New characters of a kind, set up by the initialisers (the kinds' class factories).
    template <class Kind>
    static std::shared_ptr<Kind> withSizeAtPos(float size, Point pos, BehaviorList list, int32_t loopIndex) {
        auto made = std::make_shared<Kind>();
        made->initWithSizeAtPosBehaviorListBehaviorLoopIndex(size, pos, std::move(list), loopIndex);
        return made;
    }
    template <class Kind>
    static std::shared_ptr<Kind> withSizeAtPosDeath(float size, Point pos, BehaviorList list, int32_t loopIndex,
                                                    std::shared_ptr<Behavior> death) {
        auto made = std::make_shared<Kind>();
        made->initWithSizeAtPosBehaviorListBehaviorLoopIndexDeath(size, pos, std::move(list), loopIndex,
                                                                  std::move(death));
        return made;
    }
    template <class Kind>
    static std::shared_ptr<Kind> withTargetRectangle(float size, float width, float height, Point targetPos,
                                                     Point pos, BehaviorList list, int32_t loopIndex) {
        auto made = std::make_shared<Kind>();
        made->initWithSizeTargetWidthTargetHeightTargetPosAtPosBehaviorListBehaviorLoopIndex(
            size, width, height, targetPos, pos, std::move(list), loopIndex);
        return made;
    }
    // A character that only holds a hit circle: one plain, endless behaviour
    // and no death behaviour, so that it draws nothing and becomes dead (with
    // no current behaviour) when it is killed.
    template <class Kind>
    static std::shared_ptr<Kind> placeHolderAt(Point pos, float size) {
        auto made = withSizeAtPos<Kind>(size, pos, {std::make_shared<Behavior>()}, 0);
        made->setDeathBehavior(nullptr);
        return made;
    }

private:
    // Size, position, list and loop index, the first behaviour current, nothing else set.
    void setUp(float size, Point pos, BehaviorList list, int32_t loopIndex);
    // The facing that would see c: east when c is to the east, west when to the west, none when level.
    int32_t facingTowards(const Character& c) const;
    bool inVision(const Character& c) const;

    std::shared_ptr<Target> mainTarget_;
    BehaviorList behaviorList_;
    std::shared_ptr<Behavior> prevBehavior_;
    std::shared_ptr<Behavior> curBehavior_;
    int32_t behaviorLoopIndex_ = 0;
    std::shared_ptr<Behavior> deathBehavior_;
    std::optional<BehaviorList> reactionBehaviorList_;
    int32_t reactionBehaviorLoopIndex_ = 0;
    SharedVisionList visionList_;
    double timeOfReaction_ = -1;
    Point pos_;
    bool client_ = false;
    bool invisible_ = false;
    int32_t style_ = 0;
    std::shared_ptr<Behavior_exclamate> exclamate_;
    bool shouldExclamate_ = false;
    bool blockReaction_ = false;
    bool invunerable_ = false;
    bool wasJustShot_ = false;
    float size_ = 1;
};

}  // namespace qm
