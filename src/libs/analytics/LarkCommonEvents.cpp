/*
 * Turns game events into named analytics calls, adding small parameter dictionaries on the way to
 * GameAnalytics. The class keeps no state of its own; attempt and near-miss counts live in
 * EventDataManager, which the level methods update before they send anything. Level events go out
 * in two forms: a one-time event with the level number in its name, and a repeatable one with the
 * number as a parameter.
 */
#include "libs/analytics/LarkCommonEvents.h"

#include <cmath>
#include <cstdio>

#include "libs/analytics/EventDataManager.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/analytics/LarkAnalyticsSession.h"

namespace qm {
namespace {

// Pads to two digits without cutting longer numbers: level 7 gives "StartLevel07", level 123 gives
// "StartLevel123". The format must take exactly one int, and the result is cut at 63 characters.
std::string numbered(const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

Value itemParameters(const std::string& item) {
    Value parameters = Value::dictionary();
    parameters.set("itemID", item);
    return parameters;
}

Value levelDescription(int level) {
    Value parameters = Value::dictionary();
    parameters.set("LevelDesc", level);
    return parameters;
}

// Gives the callers a dictionary they can add keys to, even when the parameters are of another
// type.
Value copyOf(const Value& parameters) { return parameters.isDictionary() ? parameters : Value::dictionary(); }

void currencyVar(const char* name, int delta, const std::string& kind, const Value& parameters) {
    Value copy = copyOf(parameters);
    // Set after the copy, so these two values win over equally named keys from the caller.
    copy.set("Delta", delta);
    copy.set("Kind", kind);
    GameAnalytics::sendEventWithParameters(name, copy);
}

}  // namespace

void LarkCommonEvents::userDidPurchase() { GameAnalytics::sendOneTimeEvent("UserDidPurchase"); }

void LarkCommonEvents::ratingDisplayed() {
    GameAnalytics::sendEvent("RatingDisplayed");
    GameAnalytics::sendOneTimeEvent("RatingDisplayed");
}

void LarkCommonEvents::ratingAccepted() { GameAnalytics::sendEvent("RatingAccepted"); }

void LarkCommonEvents::ratingRefused() { GameAnalytics::sendEvent("RatingRefused"); }

void LarkCommonEvents::tutorialStepWithName(int step, const std::string& name) {
    // The name is appended outside the fixed buffer, so its length is not limited: step 3 with
    // "Jump" gives "Tutorial03_Jump".
    GameAnalytics::sendOneTimeEvent(numbered("Tutorial%02d_", step) + name);
}

void LarkCommonEvents::startLevelWithParams(int level, const Value& parameters) {
    EventDataManager::sharedInstance().startLevel(level);
    GameAnalytics::sendOneTimeEventWithParams(numbered("StartLevel%02d", level), parameters);
    GameAnalytics::sendEventWithParameters("StartLevel", levelDescription(level));
}

void LarkCommonEvents::winLevelWithParams(int level, const Value& parameters) {
    EventDataManager& data = EventDataManager::sharedInstance();
    data.wonLevel(level);
    int attempts = data.numberOfAttemptsAtLevel(level);
    // The added one keeps the divisor below from being zero when the level had no near miss.
    int nearMisses = data.numberOfNearMissAtLevel(level) + 1;
    Value won = copyOf(parameters);
    won.set("attempts", attempts);
    won.set("near_misses", nearMisses);
    // The cast avoids integer division: 5 attempts and 1 stored near miss give 5 / 2 = 2.5, sent
    // as 3.
    won.set("fu_factor", int(std::lround(double(attempts) / nearMisses)));  // halves away from zero
    GameAnalytics::sendOneTimeEventWithParams(numbered("WonLevel%02d", level), won);
    GameAnalytics::sendEventWithParameters("WonLevel", levelDescription(level));
}

void LarkCommonEvents::purchaseIapStart(const std::string& item) {
    GameAnalytics::sendEventWithParameters("IAP_01_BuyProduct", itemParameters(item));
}

void LarkCommonEvents::purchaseIapSuccessWithValueAndLocalCurrency(const std::string& item, double value,
                                                                   const std::string& currency) {
    GameAnalytics::sendEventWithParameters("IAP_02_PaymentOK_" + item, itemParameters(item));
    LarkAnalyticsSession::shared().sendItemPurchasedWithAttributesWithPurchaseValueWithLocalCurrency(
        item, std::nullopt, value, currency);
    // Being one-time, this marks only the first purchase, while the two calls above run for each
    // one.
    userDidPurchase();
}

void LarkCommonEvents::purchaseIapCancelled(const std::string& item) {
    GameAnalytics::sendEventWithParameters("IAP_02_PaymentCancelled", itemParameters(item));
}

void LarkCommonEvents::purchaseIapFailedWithReason(const std::string& item, const std::optional<std::string>& reason) {
    Value parameters = itemParameters(item);
    // A missing reason is sent as "none"; a present but empty one stays empty.
    parameters.set("reason", reason.value_or("none"));
    GameAnalytics::sendEventWithParameters("IAP_02_PaymentFailed", parameters);
}

void LarkCommonEvents::restoreIapSuccess() { GameAnalytics::sendEvent("IAP_03_RestoreOK"); }

void LarkCommonEvents::softCurrencyVarWithDeltaAndKindWithParams(int delta, const std::string& kind,
                                                                 const Value& parameters) {
    currencyVar("SoftCurrencyVar", delta, kind, parameters);
}

void LarkCommonEvents::hardCurrencyVarWithDeltaAndKindWithParams(int delta, const std::string& kind,
                                                                 const Value& parameters) {
    currencyVar("HardCurrencyVar", delta, kind, parameters);
}

}  // namespace qm
