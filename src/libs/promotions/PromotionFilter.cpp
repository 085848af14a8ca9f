/*
 * Decides whether a promotion may run and whether a given actor may act for it. Simple filters
 * answer from the configuration, the device or the PromotionsLibrary's records, while And and Or
 * combine sub-filters that they build through the dispatcher on first use. The actor question is
 * by default the looser one, because it passes when the app has just started. And and Or hand that
 * question down, so each sub-filter applies its own rule.
 */
#include "libs/promotions/PromotionFilter.h"

#include <algorithm>

#include "core/Log.h"
#include "libs/promotions/Promotion.h"
#include "libs/promotions/PromotionActor.h"
#include "libs/promotions/PromotionDispatchers.h"
#include "libs/promotions/PromotionsLibrary.h"
#include "platform/Device.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// A flag that is missing or not a number counts as enabled, so it takes an explicit false value to
// switch something off.
bool enabledIn(const Value& data) {
    const Value& enabled = data["enabled"];
    return enabled.isNumber() ? enabled.asBool() : true;
}

}  // namespace

bool PromotionFilter::isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor&, const Promotion& promotion,
                                                                         bool, const Value&, bool appJustStarted) {
    // On a fresh start isPromotionAllowed is not even asked. A filter that keeps this default can
    // therefore stop an actor only when the app was already running.
    return appJustStarted || isPromotionAllowed(promotion);
}

bool PromotionFilter::isActorAllowedToPromoteDueAppUserOpen(const PromotionActor& actor, const Promotion& promotion) {
    // The last argument claims a fresh start, so filters with the default rule let the actor
    // through. CheckEnabled still refuses a disabled promotion or actor.
    return isActorAllowedToPromoteLocalWithDataAppJustStarted(actor, promotion, true, Value(), true);
}

const std::vector<std::shared_ptr<PromotionFilter>>& PromotionFilterMeta::subFilters() {
    if (built_) return subFilters_;
    // Set before the work, so a malformed list or an unknown name is logged once and not again at
    // each check.
    built_ = true;
    if (!data().isDictionary()) {
        if (!data().isNull()) QM_LOG_WARN("PromotionsLib: a filter list that is no object has no filters");
        return subFilters_;
    }
    for (const auto& [name, entry] : data().asDictionary()) {
        auto filter = PromotionFilterDispatcher::sharedInstance().dispatchFilterNamedWithData(name, entry);
        // A dropped name no longer restricts an And, while an Or loses one alternative.
        if (!filter) {
            QM_LOG_WARN("Could not find filter with name %s, skipping...", excerpt(name, 60).c_str());
            continue;
        }
        subFilters_.push_back(filter);
    }
    return subFilters_;
}

// Stops at the first refusal. Without sub-filters it allows, whereas an empty Or refuses.
bool PromotionFilterAnd::isPromotionAllowed(const Promotion& promotion) {
    for (const auto& filter : subFilters())
        if (!filter->isPromotionAllowed(promotion)) return false;
    return true;
}

bool PromotionFilterAnd::isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor& actor,
                                                                            const Promotion& promotion, bool local,
                                                                            const Value& userInfo, bool appJustStarted) {
    for (const auto& filter : subFilters())
        if (!filter->isActorAllowedToPromoteLocalWithDataAppJustStarted(actor, promotion, local, userInfo, appJustStarted))
            return false;
    return true;
}

bool PromotionFilterOr::isPromotionAllowed(const Promotion& promotion) {
    for (const auto& filter : subFilters())
        if (filter->isPromotionAllowed(promotion)) return true;
    return false;
}

bool PromotionFilterOr::isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor& actor,
                                                                           const Promotion& promotion, bool local,
                                                                           const Value& userInfo, bool appJustStarted) {
    // On a fresh start one sub-filter with the default rule is enough to let the actor through,
    // even if its isPromotionAllowed would refuse.
    for (const auto& filter : subFilters())
        if (filter->isActorAllowedToPromoteLocalWithDataAppJustStarted(actor, promotion, local, userInfo, appJustStarted))
            return true;
    return false;
}

// Reads the promotion's own data, so the value stored under "CheckEnabled" in the filter list has
// no effect.
bool PromotionFilterCheckEnabled::isPromotionAllowed(const Promotion& promotion) { return enabledIn(promotion.data()); }

bool PromotionFilterCheckEnabled::isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor& actor,
                                                                                     const Promotion& promotion, bool,
                                                                                     const Value&, bool) {
    // Unlike the default rule, this ignores a fresh start. Both flags must allow it, so one actor
    // can be switched off while the promotion's other actors go on.
    return enabledIn(promotion.data()) && enabledIn(actor.data());
}

bool PromotionFilterCountry::isPromotionAllowed(const Promotion&) {
    if (!data().isArray()) {
        QM_LOG_WARN("PromotionsLib: a \"Country\" filter without a list of countries refuses");
        return false;
    }
    const auto& device = Platform::shared().device;
    const auto country = device ? device->countryCode() : std::nullopt;
    // An unknown country refuses whatever the list contains. Otherwise codes are compared exactly,
    // so "de" does not match "DE", and entries that are no strings are passed over.
    if (!country) return false;
    const auto& list = data().asArray();
    return std::any_of(list.begin(), list.end(),
                       [&](const Value& code) { return code.isString() && code.asString() == *country; });
}

bool PromotionFilterDontRepeat::isPromotionAllowed(const Promotion& promotion) {
    auto library = PromotionsLibrary::sharedInstance();
    // Either record is enough to refuse: having been seen or having been promoted.
    return !library->wasPromotionSeen(promotion) && !library->wasPromotionPromoted(promotion);
}

bool PromotionFilterPushEnabled::isPromotionAllowed(const Promotion&) {
    // The configured value is the push state wanted, not an on/off switch: false allows the
    // promotion only while push is disabled. A value that is no number refuses in both states.
    return data().isNumber() && data().asBool() == isPushEnabled();
}

}  // namespace qm
