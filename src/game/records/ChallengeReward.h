#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qm {

// One reward of a weekly challenge; giving it changes the player record.
// Rewards are rebuilt from their class name and qualifier when the weekly
// store is read.
class ChallengeReward {
public:
    virtual ~ChallengeReward() = default;

    bool available() const { return available_; }
    void setAvailable(bool available) { available_ = available; }
    void markAsUsed() { available_ = false; }

    virtual void giveReward() {}
    virtual std::optional<std::string> rewardName() const { return std::nullopt; }
    virtual std::optional<std::string> rewardDescription() const { return std::nullopt; }
    // What rebuilds the reward beside its class name: a quantity or a weapon type.
    virtual int32_t getQualifier() const { return 0; }
    // The image for state 0 (not yet earned), 1 (earned) or 2 (collected).
    virtual std::optional<std::string> rewardImgForState(int32_t state) const;
    // The class name stored in the weekly records ("StarReward", ...).
    virtual std::string className() const { return "ChallengeReward"; }

protected:
    // "STEM_state1.png" to "STEM_state3.png" for states 0 to 2.
    static std::optional<std::string> stateImage(const char* stem, int32_t state);

private:
    bool available_ = true;
};

}  // namespace qm
