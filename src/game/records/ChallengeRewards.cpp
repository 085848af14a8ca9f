/*
 * Turns collected rewards into changes on the shared player record: stars on chapters, a lower
 * used-continues count, flags or an unlocked weapon. Every giveReward ends by saving the record,
 * even when it changed nothing. The weapon reward takes its name, image and unlock from one table,
 * looked up by type_.
 */
#include "game/records/ChallengeRewards.h"

#include <array>

#include "game/records/RecordsManager.h"

namespace qm {
namespace {

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

constexpr size_t kStarChapters = 13;  // stars go to the story chapters 1 to 13
constexpr int32_t kMaxStars = 3;

std::string counted(uint32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n <= 1 ? one : many);
}

struct RewardWeapon {
    const char* name;
    const char* imageStem;
    // The record's setter that marks this weapon as owned; giveReward calls it through the pointer
    // with true.
    void (RecordsManager::*own)(bool);
    int32_t weaponId;
};

// A reward's type_ is the index into this table, so reordering rows would change which weapon an
// existing type gives. Add new weapons at the end and adjust the array size.
const std::array<RewardWeapon, 9> kRewardWeapons = {{
    {"Assault Bucko 21", "assaultbucko21", &RecordsManager::setUnlocked_fastReload, 1},
    {"Swift M4", "swiftm4", &RecordsManager::setUnlocked_windAndDistance, 2},
    {"Stealth M5A", "stealthm5a", &RecordsManager::setUnlocked_silenced, 3},
    {"Carbine", "carbine", &RecordsManager::setUnlocked_carbine, 7},
    {"Charlotte", "newgun", &RecordsManager::setUnlocked_chapter8, 8},
    {"Big Baby", "bigfatgun", &RecordsManager::setUnlocked_chapter9, 9},
    {"Night Vision", "nightvisiongun", &RecordsManager::setUnlocked_nightVision, 11},
    {"Bolt Action", "nightvision2gun", &RecordsManager::setUnlocked_nightVision2, 12},
    {"Combat FG", "nightvision3gun", &RecordsManager::setUnlocked_nightVision3, 13},
}};

// Null for a type outside the table; callers test for it, so an unknown type gives no weapon and
// no text.
const RewardWeapon* rewardWeapon(int32_t type) {
    return type >= 0 && size_t(type) < kRewardWeapons.size() ? &kRewardWeapons[size_t(type)] : nullptr;
}

}  // namespace

// The flag is cleared before any star is given, so a second call adds none and only saves.
void StarReward::giveReward() {
    if (available()) {
        markAsUsed();
        uint32_t left = quantity_;
        auto& chapters = record().chapters();
        // Fills chapters in order, each up to three stars. With 2, 3 and 0 stars and a quantity of
        // 3, the first gets one, the second is skipped and the third gets two. Stars left over
        // when all are full are dropped.
        for (size_t i = 0; i < chapters.size() && i < kStarChapters && left > 0; ++i) {
            while (left > 0 && chapters[i]->nStars() < kMaxStars) {
                chapters[i]->setNStars(chapters[i]->nStars() + 1);
                --left;
            }
        }
    }
    record().save();
}

std::optional<std::string> StarReward::rewardName() const { return counted(quantity_, "star", "stars"); }

std::optional<std::string> StarReward::rewardDescription() const {
    return "Get " + counted(quantity_, "star", "stars") + "!";
}

// With 1 continue used and a quantity of 3 the count becomes -2, which leaves three free ones, at
// -2, -1 and 0.
void ContinueReward::giveReward() {
    // Lowering the used-continues count by the reward's quantity hands out that many
    // free continues (a continue costs nothing while the count stays under 1).
    if (available()) record().setPlayOnUsed(record().playOnUsed() - int32_t(quantity_));
    record().save();
}

std::optional<std::string> ContinueReward::rewardName() const {
    return counted(quantity_, "continue", "continues");
}

std::optional<std::string> ContinueReward::rewardDescription() const {
    return "Get " + counted(quantity_, "continue", "continues") + " for Army missions!";
}

void FastReloadReward::giveReward() {
    if (available()) record().setWonFastReload(true);
    record().save();
}

void UnlockReward::giveReward() {
    if (available()) record().setShouldUnlockAllChapters(true);
    record().save();
}

std::optional<std::string> WeaponReward::weaponName() const {
    const RewardWeapon* weapon = rewardWeapon(type_);
    if (!weapon) return std::nullopt;
    return std::string(weapon->name);
}

void WeaponReward::giveReward() {
    // Collecting a challenge once guards this reward; it does not use up its flag.
    if (const RewardWeapon* weapon = rewardWeapon(type_)) {
        (record().*weapon->own)(true);
        // Takes the weapon's id, not its table index: type 3, the Carbine, passes 7.
        record().setAim(weapon->weaponId);
    }
    record().save();
}

std::optional<std::string> WeaponReward::rewardName() const {
    auto name = weaponName();
    if (!name) return std::nullopt;
    return "The " + *name + " rifle";
}

std::optional<std::string> WeaponReward::rewardDescription() const {
    auto name = weaponName();
    if (!name) return std::nullopt;
    return "Get the exclusive " + *name + "!";
}

// An unknown type gives no image, and stateImage refuses a state outside 0 to 2; type 4 in state 1
// gives "newgun_state2.png".
std::optional<std::string> WeaponReward::rewardImgForState(int32_t state) const {
    const RewardWeapon* weapon = rewardWeapon(type_);
    return weapon ? stateImage(weapon->imageStem, state) : std::nullopt;
}

}  // namespace qm
