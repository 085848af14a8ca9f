#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "game/engine/Level.h"
#include "game/multiplayer/MultiplayerMessage.h"
#include "game/support/AnimationsPack.h"

namespace qm {

class HumanMultiplayerSniper;
class Obstacle;

// The two-player duel, the base of its five arenas. The local player stands behind a shield
// and moves left and right along a lane (fraction r, 0 left end to 1 right end); the opponent
// (the remote player, or the bot) is one sniper figure on the far plane. A duel lasts 60 s
// from the moment the opponent enters; both devices tell each other where they are 20 times
// a second and report their spawns and shots with the duel's messages.
//
// Everything a peer sends is checked here: packets from anyone but the match's opponent,
// movement states it does not know and gear levels beyond the tables are dropped or clamped
// (each kind logged once a duel).
class Level_Multiplayer : public Level {
public:
    // The player resigned: a defeat.
    static constexpr int32_t kResultPlayerResigned = 24;
    static constexpr int32_t kResultPlayerDead = 19;
    // The lane in the scene, and the far figure's hit box.
    static constexpr float kLaneMaxX = 1.15f;
    static constexpr float kLaneMinX = -1.15f;
    static constexpr float kSniperY = 0.2f;
    static constexpr float kSniperSize = 0.5f;
    static constexpr int32_t kTargetIndexEqual = 66;
    static constexpr int32_t kTargetIndexMax = 132;
    static constexpr int32_t kGearLevelMax = 33;  // protection and power tables
    static constexpr int32_t kSpeedIndexMax = 67;
    static constexpr double kRespawnDelay = 1.5;
    static constexpr double kRemoveDeadAfter = 3.0;
    static constexpr double kUpdateInterval = 0.05;
    static constexpr double kImmortalAfterSpawn = 2.0;
    static constexpr float kTimeToReachMaxSpeed = 0.5f;

    // The player's duel statistics, kept for both players.
    struct PlayerRecord {
        std::string alias;
        int32_t deaths = 0;
        int32_t kills = 0;
        int32_t maxProtection = 0;
        int32_t currentProtection = 0;
        int32_t power = 0;
        Value toValue() const;
    };

    // arena: the chapter 99 to 103 (its speed penalty); any other number has none.
    explicit Level_Multiplayer(int32_t arena = 0);
    ~Level_Multiplayer() override;

    bool isMultiplayer() const override { return true; }
    bool killListDone() override { return false; }
    bool innocentWasKilled() override { return false; }
    void logic(double dt) override;
    // Leaving the duel: the footsteps stop.
    void stopSound() override;
    // The pause screen's resign: ends with kResultPlayerResigned.
    virtual void handlePlayerResign();

    // ---- starting a duel (the game screen, once, right after the level is loaded)
    // Who the opponent is: the find-match screen's bot (alias), or the real opponent (none).
    virtual void handleStartMultiplayerWithBot(const std::optional<std::string>& alias);
    // A lobby bot of this level (0 easier, 1 similar, 2 harder) and trophies.
    virtual void handleStartMultiplayerWithReccomendedBotWithLevelAndTrophies(const std::optional<std::string>& alias,
                                                                             int botLevel, int botTrophies);
    // The bot's power or protection level from the draw u, the local level of that gear, the
    // bot's kind (-1 the find-match bot, else the lobby bot's level) and the player's duels so far.
    static int32_t botGearLevel(float u, int32_t own, int32_t levelBot, int32_t duelsPlayed);

    // ---- messages
    // A packet of the opponent (its bytes as Data), or a message made here (no sender).
    void handleDataFromPlayer(const Value& data, const std::string& playerID) override;
    void handleMessageFromPlayer(const MultiplayerMessage& message, const std::string& playerID);
    void sendShootMessageWithKilledPlayer(const std::optional<std::string>& victim);
    void sendSimpleMessageWithType(int32_t type);
    void sendUpdate();
    void sendVestChangedMessage();

    // ---- spawns
    void doSpawnPlayer(const std::string& kind);
    void spawnSniperAtPositionXForPlayer(float x, const std::string& playerID);
    void handleFriendEnteredGameWithAliasAndIDAtPositionX(const std::string& alias, const std::string& playerID,
                                                          float x);

    // ---- movement (the game screen's move buttons)
    void movePlayerLeft() override;
    void movePlayerRight() override;
    void stopPlayerMoveLeft() override;
    void stopPlayerMoveRight() override;

    // ---- the application leaving for and returning from the background
    void handleApplicationDidEnterBackground() override;
    void handleApplicationWillEnterForeground() override;
    // Frames missed (the game stopped, the machine slept): over 3 s it is away as in the
    // background; the duel's clock never counts the missed time.
    void handleFramesMissed(double seconds) override;
    bool countsMissedTimeAsPlay() const override { return false; }

    // ---- the result screen, once both players agreed
    void rematch();
    void rematchWithBot();

    // ---- what the figures and controllers read
    // The far plane's offset, which follows the player along the lane: ((1 - 2r) 1.33, 0).
    Point getOffsetAtFriendPlane() const;
    float maxSpeed() const { return maxSpeed_; }
    float timeToPlayerReachMaxSpeed() const { return timeToPlayerReachMaxSpeed_; }
    // Settles a shot of the opponent (the firer's id, the victim's or none); the duel's rules.
    virtual void handleFriendShooting(const std::string& firer, const std::optional<std::string>& victim);
    // The key of the opponent in this duel: the bot's alias, or the real opponent's id.
    std::string getMultiplayerFriendAlias() const;
    // The local player's key: the Game Center id, or "local" when signed out.
    std::string localPlayerID() const;

    // ---- the view: the camera, the heads-up labels, the texts
    float zoom0() override;
    float maxBoundX() override;
    float minBoundX() override;
    float maxBoundY() override;
    float minBoundY() override;
    void loadUI() override;
    Text tutorComment() override;
    Text missionName() override { return "Multiplayer"; }
    Text targetName() override { return "Everyone"; }
    Text objective() override { return "FREE FOR ALL"; }
    std::string winComment() override { return "It's done."; }
    Text intel() override;
    Text tipForGameResult(int32_t code) override;

    // ---- the two life bars (green: the maximum; red: what has been lost, over its right end)
    struct LifeBarLayout {
        float unit = 1;       // points per protection point before scaling
        float fraction = 0.5f;  // the longest a bar may be, of the screen width
        float rightEdge = 0;  // where both bars end
    };
    static LifeBarLayout lifeBarLayout(float screenWidth, bool tablet, bool fourInch);
    // The scales of the local and the opponent's bar for their maxima: the larger fits the
    // layout's fraction, the smaller is never shorter than a third of it.
    struct LifeBarScales {
        float player = 1, opponent = 1;
    };
    static LifeBarScales lifeBarScales(int32_t playerMax, int32_t friendMax, const LifeBarLayout& layout,
                                       float screenWidth);
    // One frame of the drawn protection moving toward the current one.
    static int32_t drawnProtectionStep(int32_t drawn, int32_t current);
    void updateLifeBars();
    int32_t player_currentProtectionDraw() const { return player_currentProtectionDraw_; }
    int32_t friend_currentProtectionDraw() const { return friend_currentProtectionDraw_; }

    // ---- the shield that covers the local player
    virtual void updateObstacleShieldPosition();
    // The arena's scenery: the duel level's own is arena 99's.
    void drawBackGround() override;
    void drawMasks() override;
    void drawWindowFrame() override {}
    // Where the local player's cover is drawn, in the scene.
    Point coverPosition();
    void animatePlayerShield();
    // The flashes over the view (the shield at the right, the red of a hit over everything),
    // drawn after the scope; and the hurt overlay while the local player is dead.
    void drawMiniMap() override;
    void drawPlayerDeath() override;
    // The flashes' current opacity, 0 when none runs.
    float shieldFlash() const;
    float hitFlash() const;

    // ---- the duel's rules: shots, damage, time, results and rewards
    static constexpr int32_t kResultVictory = 1;
    static constexpr int32_t kResultCheatFriendAtDefeat = 2;
    static constexpr int32_t kResultCheatFriendAtDraw = 3;
    static constexpr int32_t kResultCheatFriendAtVictory = 4;
    static constexpr int32_t kResultFriendDisconnect = 5;
    static constexpr int32_t kResultFriendResigned = 6;
    static constexpr int32_t kResultDraw = 7;
    static constexpr int32_t kResultDefeat = 20;
    static constexpr int32_t kResultCheatPlayerAtDefeat = 21;
    static constexpr int32_t kResultCheatPlayerAtDraw = 22;
    static constexpr int32_t kResultCheatPlayerAtVictory = 23;
    static constexpr int32_t kResultTimeOver = 25;
    static constexpr double kDuelLength = 60;
    // What a hit leaves: C - min(max(P, 0.18 M), 0.9 M) in double, truncated; below 1 is a kill.
    static int32_t protectionAfterHit(int32_t power, int32_t maxProtection, int32_t currentProtection);
    std::shared_ptr<Aim> aimWithRadiusPos(float radius, Point pos) override;
    void checkForDeath(Point p) override;
    void willShootAt(Point p) override;
    double DT() override;
    void goFimDaFaseAfterResult() override;
    void saveRecords() override;
    bool isMatchTimeEnoughToValidateResult() const;
    // Ahead, level or behind: the local player's kills against its deaths.
    int32_t lead();
    // Queries of the result screen and the bot.
    std::string getMultiplayerPlayerAlias();
    int32_t getMultiplayerPlayerKills();
    int32_t getMultiplayerFriendKills();
    int32_t getMultiplayerPlayerDeaths() { return getMultiplayerFriendKills(); }
    int32_t getMultiplayerFriendDeaths() { return getMultiplayerPlayerKills(); }
    int32_t getMultiplayerRewardInBucks() const { return multiplayerRewardInBucks_; }
    bool energySpent() const { return energySpent_; }
    bool resultDraw() const { return myResult == kResultDraw; }
    bool resultDefeat() const { return myResult == kResultDefeat; }
    bool resultFriendDisconnect() const { return myResult == kResultFriendDisconnect; }
    bool resultPlayerWonBecauseFriendResigned() const { return myResult == kResultFriendResigned; }
    bool resultPlayerResigned() const { return myResult == kResultPlayerResigned; }
    // The last provisional result written for a duel of this process ("victory", "defeat", "draw").
    static const std::optional<std::string>& pendingMatchResult();
    static void resetPendingMatchResult();
    // Writes the provisional result into the player record's pending duels (one entry per duel).
    static void writePendingMatch(const std::string& local, const std::string& friendID, int64_t friendScore,
                                  int64_t playerTrophies, double matchStart);

    // ---- plain accessors
    bool isAgainstBot() const { return isPlayingWithBot_; }
    bool isPlayingWithBot() const { return isPlayingWithBot_; }
    bool isPlayingWithReccomendedBot() const { return isPlayingWithReccomendedBot_; }
    const std::optional<std::string>& botAlias() const { return botAlias_; }
    int botLevel() const { return levelBot_; }
    int botTrophies() const { return botTrophies_; }
    int32_t arena() const { return arena_; }
    float playerRelativePositionX() const { return playerRelativePositionX_; }
    void setPlayerRelativePositionX(float r) { playerRelativePositionX_ = r; }
    int32_t stateMovement() const { return stateMovement_; }
    bool isPlayerMoving() const { return isPlayerMoving_; }
    bool hasPlayerMoved() const { return hasPlayerMoved_; }
    bool matchStarted() const { return matchStarted_; }
    double timeMatchStarted() const { return timeMatchStarted_; }
    double duelStartWallClock() const { return duelStartWallClock_; }  // the key of this duel's pending entry
    int32_t nCharacters() const { return nCharacters_; }
    uint32_t lastReceivedUpdateId() const { return lastReceivedUpdateId_; }
    uint32_t lastSentUpdateId() const { return lastSentUpdateId_; }
    double timeSinceBotWasKilled() const { return timeSinceBotWasKilled_; }
    void setTimeSinceBotWasKilled(double t) { timeSinceBotWasKilled_ = t; }
    double timeWhenPlayerEnteredBackground() const { return timeWhenPlayerEnteredBackground_; }
    double timeWhenFriendEnteredBackground() const { return timeWhenFriendEnteredBackground_; }
    int32_t levelRoupaAdversario() const { return levelRoupaAdversario_; }
    int32_t levelProtectionAdversario() const { return levelProtectionAdversario_; }
    int32_t levelPowerAdversario() const { return levelPowerAdversario_; }
    int32_t player_currentProtection() const { return player_currentProtection_; }
    int32_t player_maxProtection() const { return player_maxProtection_; }
    int32_t player_power() const { return player_power_; }
    int32_t friend_currentProtection() const { return friend_currentProtection_; }
    void setFriend_currentProtection(int32_t value) { friend_currentProtection_ = value; }
    int32_t friend_maxProtection() const { return friend_maxProtection_; }
    int32_t friend_power() const { return friend_power_; }
    const std::map<std::string, std::shared_ptr<HumanMultiplayerSniper>>& currentSnipers() const {
        return currentSnipers_;
    }
    std::shared_ptr<HumanMultiplayerSniper> sniperFor(const std::string& playerID) const;
    const std::map<std::string, PlayerRecord>& playersData() const { return playersData_; }
    PlayerRecord* playerRecord(const std::string& playerID);
    const std::shared_ptr<Obstacle>& obstacleShield() const { return obstacleShield_; }
    bool isShieldFlashing() const { return animationsPlayerShield_ != nullptr; }
    float currentSpeed() const;

protected:
    // Steps 3 and 4 of the frame step: the provisional result and the clock.
    virtual void processPendingMatch();
    virtual void handleLevelTimeToFinish();
    // The messages the rules answer: 0 gone, 1 and 2 background, 11 resigned.
    virtual void handleFriendDisconnected();
    virtual void handleFriendEnteredBackground();
    virtual void handleFriendEnteredForeground();
    virtual void handleFriendResigned();
    // The 3 s away rule, on the return to the foreground.
    virtual void checkPlayerAwayTime();
    // A result that overwrites whatever stood, stamped now.
    void setResultNow(int32_t code);
    // The local player's record under its key, from the fields of this duel.
    void writeLocalPlayerRecord();
    void updateScoreLabel(const std::string& playerID);

private:
    void startWithBot(const std::optional<std::string>& alias, bool reccomended);
    void resetForRematch();
    void send(const MultiplayerMessage& message, bool reliable);
    // Logs a refused or corrected peer value once a duel.
    void logOnce(const std::string& key, const char* format, ...);
    // The levels of a message 3 or 4, clamped to the tables.
    void storeOpponentLevels(const SpawnEnteringMessage& m);
    int32_t targetIndex();
    static int32_t clampLevel(int32_t level, int32_t max);
    float localLaneX() const;  // (1 - r) 2.3 - 1.15: where the opponent sees the local player
    void setSpeedTowards(float speed);
    void standStill();
    void removeSniper(const std::string& playerID);
    void enterFromMessage(const SpawnEnteringMessage& m, const std::string& playerID, bool reply);

    int32_t arena_ = 0;
    std::unique_ptr<AnimationsPack> animationsPlayerRelativeSpeedX_;
    float playerRelativePositionX_ = 0;
    std::unique_ptr<AnimationsPack> animationsPlayerShield_;
    std::unique_ptr<AnimationsPack> animationsPlayerWasShot_;
    int32_t nCharacters_ = 0;
    std::shared_ptr<Obstacle> obstacleShield_;
    std::map<std::string, std::shared_ptr<HumanMultiplayerSniper>> currentSnipers_;
    bool isPlayerMoving_ = false;
    bool isPlayingWithBot_ = false;
    bool isPlayingWithReccomendedBot_ = false;
    std::optional<std::string> botAlias_;
    double timeMatchStarted_ = 0;
    bool matchStarted_ = false;
    std::map<std::string, PlayerRecord> playersData_;
    std::set<std::string> enteredThisPhase_;  // opponents whose message 3 has counted
    int32_t stateMovement_ = 0;
    uint32_t lastReceivedUpdateId_ = 0;
    uint32_t lastSentUpdateId_ = 0;
    double gameUpdatesTimeAccum_ = 0;
    bool hasPlayerMoved_ = false;
    double timeSinceBotWasKilled_ = -1;
    double timeWhenFriendEnteredBackground_ = -1;
    double timeWhenPlayerEnteredBackground_ = -1;
    int32_t levelRoupaAdversario_ = 0;
    int32_t levelProtectionAdversario_ = 0;
    int32_t levelPowerAdversario_ = 0;
    int32_t player_currentProtection_ = 0;
    int32_t player_maxProtection_ = 0;
    int32_t player_power_ = 0;
    int32_t player_currentProtectionDraw_ = 0;
    int32_t friend_currentProtection_ = 0;
    int32_t friend_maxProtection_ = 0;
    int32_t friend_power_ = 0;
    int32_t friend_currentProtectionDraw_ = 0;
    int32_t multiplayerRewardInBucks_ = 0;
    int32_t botTrophies_ = 0;
    int32_t levelBot_ = 0;
    float maxSpeed_ = 0;
    float timeToPlayerReachMaxSpeed_ = kTimeToReachMaxSpeed;
    MultiplayerMessageDecoder decoder_;
    bool ended_ = false;        // the duel has been handed to the result screen
    bool energySpent_ = false;  // this duel cost an energy point
    double duelStartWallClock_ = 0;
    // The monotonic clock at the duel's start, then at each of its frames: a stop before the
    // first frame the process draws is seen by no frame clock but this one.
    double lastFrameAt_ = 0;
    std::set<std::string> logged_;
};

}  // namespace qm
