/*
 * Builds reward image names; a null stem or a state outside 0 to 2 gives none, as does the base
 * reward.
 */
#include "game/records/ChallengeReward.h"

namespace qm {

std::optional<std::string> ChallengeReward::rewardImgForState(int32_t) const { return std::nullopt; }

std::optional<std::string> ChallengeReward::stateImage(const char* stem, int32_t state) {
    if (!stem || state < 0 || state > 2) return std::nullopt;
    return std::string(stem) + "_state" + std::to_string(state + 1) + ".png";
}

}  // namespace qm
