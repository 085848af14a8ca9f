#pragma once

namespace qm {

class Challenge;

// A screen told when the rewards of a challenge were just given.
class WeeklyChallengeDelegate {
public:
    virtual ~WeeklyChallengeDelegate() = default;
    virtual void showRewardsForChallenge(Challenge& challenge) = 0;
};

}  // namespace qm
