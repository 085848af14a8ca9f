#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/Geometry.h"

namespace qm {

class Aim;
class Character;
struct Color;
class Obstacle;
class SceneObject;

using CharacterList = std::vector<std::shared_ptr<Character>>;
using DrawList = std::vector<std::shared_ptr<SceneObject>>;
using Text = std::optional<std::string>;

// The base of every mission. A mission script is a subclass that fills the lists
// in its constructor and overrides a few operations; the base holds what all
// share (the four lists, wind and distance, night vision, the mission's counters
// and the result code) and a default for every operation.
//
// Members removed while the lists are being walked (the frame step, the drawing,
// a shot) leave the lists when the walk is over, so no walk loses its place.
class Level {
public:
    Level();
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The script's class name as the mission table knows it (the factory sets it).
    const std::string& className() const { return className_; }
    void setClassName(std::string name) { className_ = std::move(name); }

    // Scope and weapons.
    virtual std::shared_ptr<Aim> aimWithRadiusPos(float radius, Point pos);
    // The premium rifle to offer after a loss (5 psycho, 6 gauss, 4 magic), or
    // kNoWeapon when the player owns all three.
    virtual int32_t weaponToOffer();
    virtual int32_t weaponToRecommend();
    static constexpr int32_t kNoWeapon = -1;
    virtual bool hasEquippedRequiredWeapon() { return true; }
    virtual void modifyAim() {}

    // Kinds of mission.
    virtual bool isInfinityLevel() const { return false; }
    virtual bool isMassiveKillMission() const { return false; }
    virtual bool isMultiplayer() const { return false; }

    // Scores of the endless and two-player missions.
    virtual void saveRecords() {}
    virtual int32_t finalScoreForStreak() { return 0; }
    virtual int32_t finalScoreForMultiKill() { return 0; }
    virtual int32_t finalScoreForAccuracy() { return 0; }
    virtual int32_t finalScore() { return 0; }
    virtual int32_t rewardForScore() { return 0; }
    virtual bool hasBeatenScore() { return false; }

    // The frame step.
    virtual void behaviorLogicCurTime(double dt, double curTime);
    virtual void visionLogic() {}
    virtual void logic(double) {}

    // The lists.
    void addCharacterAtIndex(const std::shared_ptr<Character>& character, size_t index);
    void addCharacter(const std::shared_ptr<Character>& character);
    void addCriminal(const std::shared_ptr<Character>& character);
    void addCriminalAtIndex(const std::shared_ptr<Character>& character, size_t index);
    void addObstacleAtIndex(const std::shared_ptr<SceneObject>& prop, size_t index);
    void removeCharacter(const std::shared_ptr<Character>& character);
    void removeCriminal(const std::shared_ptr<Character>& character);
    void growTargetsByFactor(float factor);

    // Escapes: the x of the character's hit centre beyond a side bound widened
    // by the hit area's horizontal dimension.
    bool isOutOfBounds(const std::shared_ptr<Character>& character);
    bool isOutOfBoundsRight(const std::shared_ptr<Character>& character);
    bool isOutOfBoundsLeft(const std::shared_ptr<Character>& character);

    // Shots: where a shot aimed at p lands with wind and distance, and where to
    // aim for a shot to land on a character's hit centre.
    Point shotPosWithWindAndDistance(Point p) const;
    Point killCirclePosForCharacter(const std::shared_ptr<Character>& character) const;
    // Resolves a shot aimed at p: every living character whose hit area holds
    // the landing point dies (or reacts when protected) unless a prop in front
    // of it stops the bullet; then the counters, the reactions and the result.
    // The two-player mission overrides it.
    virtual void checkForDeath(Point p);
    // Living targets a shot at p reaches: no prop in front stops it and they
    // are not immortal (protected ones count).
    int32_t killsWithShot(Point p);
    // Living characters other than objects whose hit area holds p, whatever
    // stands in front of them.
    int32_t totalKillsWithShot(Point p);
    // The streak and multi-kill counters, before the shot is resolved.
    virtual void willShootAt(Point p);
    // The chapter's kill counters for a character that has just died.
    void updateKillsWithCharacter(const std::shared_ptr<Character>& character);
    void checkForReactionToNKills(int32_t count);
    // The front-most prop standing after the character in the draw list whose
    // hit area holds p; the walk ends at the first prop behind the character.
    std::shared_ptr<Obstacle> obstacleBlockingAtShotPos(const std::shared_ptr<Character>& character, Point p);
    // Whether the prop comes after the character in the draw list (a character
    // missing from the list counts as the last).
    bool obstacleInFrontOfCharacter(const std::shared_ptr<Obstacle>& prop, const std::shared_ptr<Character>& character);

    // Achievements.
    virtual void checkAchievement() {}
    virtual Text achievementString() { return std::nullopt; }
    virtual bool hasAccomplishedAchievement() { return true; }
    virtual void provideAchievementReward() {}
    virtual int32_t achievementReward() { return 0; }
    virtual std::string achievementRewardString();

    // The result.
    virtual void checkEndAfterShooting();
    virtual void checkEndInLogic();
    virtual void checkForLossAfterShooting();
    virtual void checkForLossInLogic();
    virtual void checkForWinAfterShooting();
    virtual void checkForWinInLogic() {}
    // Stores the code and its time once; later calls change nothing.
    virtual void setGameResult(int32_t code);
    virtual Text commentForGameResult(int32_t) { return std::nullopt; }
    virtual Text comment();
    // Ends the mission DT seconds of game time after the result.
    virtual void goFimDaFaseAfterResult();
    virtual void sendEventFirstTime();
    // Once per script, when play begins (GameLogic::startGame): the mission's
    // first-play work (its first-play event and flag, the level's own
    // first-time event, tutorial tags, "new" flags of the map). Making a script
    // does none of it: the achievement lists and the chapter-unlock rules make
    // scripts only to read them.
    virtual void missionDidStart() {}
    // Runs missionDidStart the first time it is called for this script.
    void startMission();
    bool missionStarted() const { return missionStarted_; }
    virtual double DT() { return 4.0; }
    virtual void killPlayer();
    virtual void startSound() {}
    virtual void stopSound() {}

    // Loss and win predicates.
    virtual bool killedAnInnocent();
    virtual bool killedAClient();
    virtual bool clientWasKilled();
    virtual bool innocentWasKilled();
    virtual bool reactionTimeElapsed() { return false; }
    virtual bool missedTheShot() { return false; }
    virtual bool timeHasElapsed() { return false; }
    virtual bool timeOfReactionHasElapsed() { return false; }
    virtual bool raisedAlarms() { return false; }
    virtual bool killedBeforeDueTime() { return false; }
    virtual bool playerWon() { return myResult == 1; }
    virtual bool playerWasKilled() { return myResult == 19; }
    virtual bool enemyEscaped() { return false; }
    virtual bool killListDone();

    // Result comments.
    virtual std::string killedAnInnocentComment() { return "Ya killed an innocent!"; }
    virtual std::string killedAClientComment() { return "Ya killed your client!"; }
    virtual std::string clientWasKilledComment() { return "Your Client was killed!"; }
    virtual std::string innocentWasKilledComment() { return "An innocent was killed!"; }
    virtual std::string missedTheShotComment() { return "Missed and targets ran away!"; }
    virtual std::string timeHasElapsedComment() { return "You let the targets run away!"; }
    virtual std::string timeOfReactionHasElapsedComment() { return "Time of reaction has elapsed!"; }
    virtual std::string raisedAlarmsComment() { return "You´ve raised enemy alarms!"; }
    virtual std::string enemyEscapedComment() { return "Targets have escaped!"; }
    virtual std::string killedBeforeDueTimeComment() { return "Killed before due time!"; }
    virtual std::string playerWasKilledComment() { return "You died!"; }

    // Camera shake asked by the mission.
    virtual bool shouldShakeCamera() { return false; }
    virtual Point cameraShakeAmplitude() { return {0, 0}; }

    // Texts of the briefing and result screens.
    virtual Text missionName() { return std::nullopt; }
    virtual Text targetName() { return std::nullopt; }
    virtual std::string targetLabel() { return "TARGET"; }
    virtual Text intel() { return std::nullopt; }
    virtual Text objective() { return std::nullopt; }
    virtual bool shouldShowSpecialTarget() { return false; }
    virtual Text specialTargetName() { return std::nullopt; }
    virtual bool shouldShowNightVisionButton() { return false; }
    virtual bool shouldShowZoomButton() { return isMassiveKillMission(); }
    virtual std::string winTitle() { return "Mission Accomplished"; }
    virtual std::string winComment() { return "Well done!"; }
    virtual std::string loseTitle() { return "Mission failed"; }
    virtual Text tip() { return std::nullopt; }
    virtual Text tipForGameResult(int32_t) { return std::nullopt; }
    virtual Text tutorComment() { return std::nullopt; }
    virtual Text tutorComment2() { return std::nullopt; }
    virtual Text tutorCommentWarning() { return std::nullopt; }

    // Drawing, in scene units with the camera applied.
    virtual std::vector<std::string> texturesArray() const;
    virtual void draw();
    // Every member of the draw list, back to front (a script's own draw calls it too).
    void drawDrawList();
    virtual void drawMasks() {}
    virtual void drawWindowFrame();
    // The window frame with its inner, textured rectangle drawn in `inner`
    // (white is the plain frame), moved `innerRight` to the right and made
    // `innerNarrower` narrower; the colour is white again afterwards.
    void drawWindowFrameTinted(const Color& inner, float innerRight = 0, float innerNarrower = 0);
    // The same frame drawn from the night-vision scope's texture.
    void drawWindowFrameNightVision();
    virtual void drawMiniMap() {}
    virtual void drawWindDistanceHelper() {}
    virtual void drawPlayerDeath();
    virtual void drawBackGround();
    virtual void drawKillCircles();
    virtual Point bg_origin() { return {0, 0}; }
    virtual float bg_size() { return 3.55f; }
    virtual float zoom0() { return 1.0f; }
    virtual Point posicaoCamera0() { return {0, 0}; }
    virtual void loadUI();

    // Camera bounds: the background's half size, with 0.05 more sideways.
    virtual float maxBoundX();
    virtual float minBoundX();
    virtual float maxBoundY();
    virtual float minBoundY();

    // The application's lifecycle and the two-player mode.
    virtual void handleApplicationDidEnterBackground() {}
    virtual void handleApplicationWillEnterForeground() {}
    // The game drew nothing for this many wall-clock seconds while the mission ran (the
    // process was stopped, the machine slept): called once before the next frame step.
    // Whether the missed time counts as play is the level's own: see countsMissedTimeAsPlay.
    virtual void handleFramesMissed(double) {}
    virtual bool countsMissedTimeAsPlay() const { return true; }
    virtual void handleDataFromPlayer(const Value&, const std::string&) {}
    virtual void movePlayerLeft() {}
    virtual void movePlayerRight() {}
    virtual void stopPlayerMoveLeft() {}
    virtual void stopPlayerMoveRight() {}

    // Plain accessors.
    const CharacterList& charactersList() const { return charactersList_; }
    const DrawList& drawList() const { return drawList_; }
    const CharacterList& killList() const { return killList_; }
    const CharacterList& objectList() const { return objectList_; }
    CharacterList& charactersList() { return charactersList_; }
    DrawList& drawList() { return drawList_; }
    CharacterList& killList() { return killList_; }
    CharacterList& objectList() { return objectList_; }
    void setCharactersList(CharacterList list) { charactersList_ = std::move(list); }
    void setDrawList(DrawList list) { drawList_ = std::move(list); }
    void setKillList(CharacterList list) { killList_ = std::move(list); }
    void setObjectList(CharacterList list) { objectList_ = std::move(list); }
    float wind() const { return wind_; }
    void setWind(float wind) { wind_ = wind; }
    float distance() const { return distance_; }
    void setDistance(float distance) { distance_ = distance; }
    bool nightVisionON() const { return nightVisionON_; }
    void setNightVisionON(bool on) { nightVisionON_ = on; }
    float fadeout_value() const { return fadeout_value_; }
    void setFadeout_value(float value) { fadeout_value_ = value; }
    bool warningSouth() const { return warningSouth_; }
    void setWarningSouth(bool on) { warningSouth_ = on; }
    bool warningSouthEast() const { return warningSouthEast_; }
    void setWarningSouthEast(bool on) { warningSouthEast_ = on; }
    bool warningSouthWest() const { return warningSouthWest_; }
    void setWarningSouthWest(bool on) { warningSouthWest_ = on; }
    int32_t maxStreak() const { return maxStreak_; }
    void setMaxStreak(int32_t value) { maxStreak_ = value; }
    int32_t streak() const { return streak_; }
    void setStreak(int32_t value) { streak_ = value; }
    int32_t score() const { return score_; }
    void setScore(int32_t value) { score_ = value; }
    int32_t multikills() const { return multikills_; }
    void setMultikills(int32_t value) { multikills_ = value; }
    double timeOfReaction() const { return timeOfReaction_; }
    void setTimeOfReaction(double time) { timeOfReaction_ = time; }
    double timeOfResult() const { return timeOfResult_; }
    float growFactor() const { return growFactor_; }

    bool contains(const CharacterList& list, const std::shared_ptr<Character>& character) const;

    int32_t myResult = 0;  // 0 while undecided; set once (1 win, 8 to 19 the losses)

protected:
    // The frame's quads with the texture bound.
    void drawWindowFrameQuads(const Color& inner, float innerRight, float innerNarrower);
    // A walk over the lists: removals asked for during it wait for its end.
    class ListWalk {
    public:
        explicit ListWalk(Level& level) : level_(level) { ++level_.walking_; }
        ~ListWalk();
        ListWalk(const ListWalk&) = delete;
        ListWalk& operator=(const ListWalk&) = delete;

    private:
        Level& level_;
    };
    // Removes from the four lists now, or at the end of the running walk.
    void removeFromLists(const std::shared_ptr<Character>& character, bool fromKillList);
    bool anyDeadCounting(bool clientsOnly);
    // The code of the first predicate that answers YES, while no result stands.
    struct LossRule {
        bool (Level::*predicate)();
        int32_t code;
    };
    void setFirstLoss(std::initializer_list<LossRule> rules);
    // Feeds the weekly challenge with one shot's total of people hit.
    void tellWeeklyChallengeOfShot(int32_t kills);
    // The offer (or recommendation) rotation over its counter in the player record.
    int32_t rotateWeapon(bool offer);

    double timeOfResult_ = -1;
    double timeOfReaction_ = -1;
    DrawList drawList_;
    CharacterList charactersList_;
    CharacterList killList_;
    CharacterList objectList_;
    float wind_ = 0;
    float distance_ = 0;
    bool nightVisionON_ = false;
    float fadeout_value_ = 0;
    double timeOfAchievement_ = -1;
    int32_t score_ = 0;
    int32_t streak_ = 0;
    int32_t maxStreak_ = 0;
    int32_t multikills_ = 0;
    float growFactor_ = -1;
    bool warningSouth_ = false;
    bool warningSouthEast_ = false;
    bool warningSouthWest_ = false;

private:
    struct PendingRemoval {
        std::shared_ptr<Character> character;
        bool fromKillList;
    };
    void applyPendingRemovals();

    std::string className_ = "Level";
    bool missionStarted_ = false;
    int walking_ = 0;
    std::vector<PendingRemoval> pendingRemovals_;
};

}  // namespace qm
