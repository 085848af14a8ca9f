#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "game/support/AnimationsPack.h"

namespace qm {

class HumanMultiplayerSniper;

// Where the opponent's figure in a duel takes its orders from, once a frame: the bot's own
// decisions, or the shots the remote player's device reported.
class MultiplayerInputController {
public:
    virtual ~MultiplayerInputController() = default;
    // A shot of the opponent arrived from the network: the firer's id and the victim's (none: a miss).
    virtual void queueInputShotFromPlayerShooting(const std::string& firer, const std::optional<std::string>& victim) = 0;
    // One frame of input for the figure; called every frame, also while the figure is dead.
    virtual void updateForSniper(double dt, HumanMultiplayerSniper& sniper) = 0;
};

// The remote player: its reported shots are played on the figure one a frame, in the order
// they came, and handed to the duel level to settle. Its motion comes with the status messages.
class MultiplayerInputControllerFriend : public MultiplayerInputController {
public:
    void queueInputShotFromPlayerShooting(const std::string& firer, const std::optional<std::string>& victim) override;
    void updateForSniper(double dt, HumanMultiplayerSniper& sniper) override;
    size_t pendingShots() const { return inputs_.size(); }

private:
    struct Input {
        std::string firer;
        std::optional<std::string> victim;
    };
    std::deque<Input> inputs_;
};

// The bot: a fixed opening of 30 decisions, then a random one every 2 s (a fifth moves, a
// fifth shoots); it walks at the player's own top speed times a factor of its level, brakes
// past its target, and hits more often when the player leads.
class MultiplayerInputControllerAI : public MultiplayerInputController {
public:
    static constexpr double kDecisionInterval = 2.0;

    MultiplayerInputControllerAI();
    // A lobby bot: 0 easier, 1 similar, 2 harder; -1 the find-match screen's bot.
    explicit MultiplayerInputControllerAI(int levelBot);
    void queueInputShotFromPlayerShooting(const std::string&, const std::optional<std::string>&) override {}
    void updateForSniper(double dt, HumanMultiplayerSniper& sniper) override;

    void move(HumanMultiplayerSniper& sniper);
    void shoot(HumanMultiplayerSniper& sniper);
    void startMovementToRelativeXForSniper(float x, HumanMultiplayerSniper& sniper);
    void updateMovementForSniper(float dt, HumanMultiplayerSniper& sniper);
    // The chance that a shot hits: d = the player's kills less the bot's, n = the player's duels.
    static float hitThreshold(int levelBot, int d, int n);

    int levelBot() const { return levelBot_; }
    size_t inputsLeft() const { return inputs_.size(); }
    double triggerTime() const { return triggerTime_; }
    float currentRelativeX() const { return currentRelativeX_; }
    float targetRelativeX() const { return targetRelativeX_; }
    bool isMoving() const { return animationsRelativeSpeedX_ != nullptr; }
    float speed() const;
    // Counts of the decisions taken so far (tests).
    int moves() const { return moves_; }
    int shots() const { return shots_; }

private:
    std::unique_ptr<AnimationsPack> animationsRelativeSpeedX_;
    float currentRelativeX_ = 0;
    std::deque<std::string> inputs_;
    float targetRelativeX_ = 0;
    double triggerTime_ = 0;
    int levelBot_ = -1;
    int moves_ = 0;
    int shots_ = 0;
};

}  // namespace qm
