#pragma once
#include <deque>
#include <optional>
#include <string>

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

// The bot. So far it stands where it entered; its decisions (moves, shots) come with the bot's rules.
class MultiplayerInputControllerAI : public MultiplayerInputController {
public:
    MultiplayerInputControllerAI() = default;
    // A lobby bot: 0 easier, 1 similar, 2 harder; -1 the find-match screen's bot.
    explicit MultiplayerInputControllerAI(int levelBot) : levelBot_(levelBot) {}
    void queueInputShotFromPlayerShooting(const std::string&, const std::optional<std::string>&) override {}
    void updateForSniper(double dt, HumanMultiplayerSniper& sniper) override;
    int levelBot() const { return levelBot_; }

private:
    int levelBot_ = -1;
    double triggerTime_ = 0;
};

}  // namespace qm
