/*
 * Declares the concrete rewards behind the ChallengeReward interface, so that a caller can pay
 * out, name and picture a reward without knowing its kind. Star and continue rewards carry a
 * quantity, weapon rewards carry a weapon type, and the other two carry no data of their own. That
 * one number is fixed at construction and comes back through getQualifier, while giveReward does
 * the paying out.
 */
#pragma once
#include <memory>

#include "game/records/ChallengeReward.h"

namespace qm {

// Stars handed out over chapters 1 to 13, filling each to three in turn.
class StarReward : public ChallengeReward {
public:
    explicit StarReward(uint32_t quantity) : quantity_(quantity) {}
    // Wraps make_shared, which needs the public constructor; the caller shares ownership of the
    // result.
    static std::shared_ptr<StarReward> initWithQuantity(uint32_t quantity) {
        return std::make_shared<StarReward>(quantity);
    }
    uint32_t quantity() const { return quantity_; }
    void giveReward() override;
    std::optional<std::string> rewardName() const override;
    std::optional<std::string> rewardDescription() const override;
    // The quantity must not exceed INT32_MAX, or the signed qualifier no longer equals it.
    int32_t getQualifier() const override { return int32_t(quantity_); }
    std::optional<std::string> rewardImgForState(int32_t state) const override { return stateImage("star", state); }
    // This string is a literal, not derived from the type, so renaming the class leaves it
    // unchanged for whoever compares it.
    std::string className() const override { return "StarReward"; }

private:
    uint32_t quantity_;
};

// Free Play On continues in the wave-defence missions.
class ContinueReward : public ChallengeReward {
public:
    explicit ContinueReward(uint32_t quantity) : quantity_(quantity) {}
    static std::shared_ptr<ContinueReward> initWithQuantity(uint32_t quantity) {
        return std::make_shared<ContinueReward>(quantity);
    }
    uint32_t quantity() const { return quantity_; }
    void giveReward() override;
    std::optional<std::string> rewardName() const override;
    std::optional<std::string> rewardDescription() const override;
    int32_t getQualifier() const override { return int32_t(quantity_); }
    std::optional<std::string> rewardImgForState(int32_t state) const override {
        return stateImage("continue", state);
    }
    std::string className() const override { return "ContinueReward"; }

private:
    uint32_t quantity_;
};

// The fast-reload upgrade for every weapon.
class FastReloadReward : public ChallengeReward {
public:
    void giveReward() override;
    // The text can be fixed here because this reward has no quantity to mention.
    std::optional<std::string> rewardName() const override { return "Fast Reload"; }
    std::optional<std::string> rewardDescription() const override { return "Faster reload for your Weapons!"; }
    std::optional<std::string> rewardImgForState(int32_t state) const override {
        return stateImage("fastreload", state);
    }
    std::string className() const override { return "FastReloadReward"; }
};

// Every chapter open.
class UnlockReward : public ChallengeReward {
public:
    void giveReward() override;
    std::optional<std::string> rewardName() const override { return "Unlock all Chapters"; }
    std::optional<std::string> rewardDescription() const override { return "Unlock all Chapters!"; }
    std::optional<std::string> rewardImgForState(int32_t state) const override {
        return stateImage("unlockchapter", state);
    }
    std::string className() const override { return "UnlockReward"; }
};

// A weapon owned and equipped; types 0 to 8 (WeaponReward.cpp's table).
class WeaponReward : public ChallengeReward {
public:
    // The type is kept as given, without a range check.
    explicit WeaponReward(int32_t type) : type_(type) {}
    static std::shared_ptr<WeaponReward> initWithWeapon(int32_t type) { return std::make_shared<WeaponReward>(type); }
    int32_t type() const { return type_; }
    std::optional<std::string> weaponName() const;
    void giveReward() override;
    std::optional<std::string> rewardName() const override;
    std::optional<std::string> rewardDescription() const override;
    // Here the qualifier is an identity, not an amount: 0 is a valid weapon type and does not mean
    // "nothing".
    int32_t getQualifier() const override { return type_; }
    std::optional<std::string> rewardImgForState(int32_t state) const override;
    std::string className() const override { return "WeaponReward"; }

private:
    int32_t type_;
};

}  // namespace qm
