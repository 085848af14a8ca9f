#pragma once
#include <optional>
#include <string>

#include "core/Value.h"

namespace qm {

// The standard events of a game, sent through the analytics facade: tutorial
// steps, level starts and wins, purchases, ratings and currency changes.
// "One-time" events go out once per installation, prefixed "OneTime_".
class LarkCommonEvents {
public:
    static void userDidPurchase();
    static void ratingDisplayed();
    static void ratingAccepted();
    static void ratingRefused();
    static void tutorialStepWithName(int step, const std::string& name);
    static void startLevelWithParams(int level, const Value& parameters);
    static void winLevelWithParams(int level, const Value& parameters);
    static void purchaseIapStart(const std::string& item);
    static void purchaseIapSuccessWithValueAndLocalCurrency(const std::string& item, double value,
                                                           const std::string& currency);
    static void purchaseIapCancelled(const std::string& item);
    static void purchaseIapFailedWithReason(const std::string& item, const std::optional<std::string>& reason);
    static void restoreIapSuccess();
    static void softCurrencyVarWithDeltaAndKindWithParams(int delta, const std::string& kind, const Value& parameters);
    static void hardCurrencyVarWithDeltaAndKindWithParams(int delta, const std::string& kind, const Value& parameters);
};

}  // namespace qm
