/*
 * Builds a promotion from its configuration entry and then drives it: filters decide whether it
 * may run, schedulers propose notifications, and actors carry it out. Names are turned into
 * objects through the dispatchers, and an entry that cannot be resolved is skipped without losing
 * the others. On entering the background the earliest proposed notification is recorded in the
 * shared PromotionsLibrary and then scheduled there. When the game opens, one of the two actor
 * lists runs, with the aggregate filter asked before each actor.
 */
#include "libs/promotions/Promotion.h"

#include "core/Log.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/promotions/PromotionActor.h"
#include "libs/promotions/PromotionDispatchers.h"
#include "libs/promotions/PromotionFilter.h"
#include "libs/promotions/PromotionScheduler.h"
#include "libs/promotions/PromotionsLibrary.h"

namespace qm {
namespace {

// A missing list quietly gives no actors, while a value of the wrong kind is logged too. The
// result keeps the dictionary's iteration order, which is also the order in which the actors later
// act.
std::vector<std::shared_ptr<PromotionActor>> actorsOf(const Value& list, const char* key) {
    std::vector<std::shared_ptr<PromotionActor>> actors;
    if (list.isNull()) return actors;
    if (!list.isDictionary()) {
        QM_LOG_WARN("PromotionsLib: \"%s\" is no object; no actors", key);
        return actors;
    }
    for (const auto& [name, data] : list.asDictionary()) {
        auto actor = PromotionActorDispatcher::sharedInstance().dispatchActorNamedWithData(name, data);
        if (!actor) {
            QM_LOG_WARN("Could not find Actor named %s, skipping...", excerpt(name, 60).c_str());
            continue;
        }
        actors.push_back(actor);
    }
    return actors;
}

}  // namespace

std::shared_ptr<Promotion> Promotion::initWithNameAndData(const std::string& name, const Value& data) {
    // std::make_shared cannot reach the private constructor, hence the plain new. The shared_ptr
    // is required because the popup actor calls shared_from_this on the promotion.
    std::shared_ptr<Promotion> promotion(new Promotion());
    promotion->name_ = name;
    // An entry of the wrong kind is replaced by an empty dictionary, so the lookups below find
    // nothing and the defaults apply.
    promotion->data_ = data.isDictionary() ? data : Value::dictionary();
    if (!data.isDictionary()) QM_LOG_WARN("PromotionsLib: promotion \"%s\" is no object; it takes the defaults", name.c_str());
    const Value& d = promotion->data_;
    const Value& maxAge = d["maxAgeInMinutes"];
    // A boolean is turned away explicitly, so a configured true gives the default age and is not
    // read as a number of minutes.
    promotion->maxAge_ = maxAge.isNumber() && !maxAge.isBool() ? maxAge.asDouble() : kDefaultMaxAgeMinutes;
    const Value& network = d["appuseropen_only_network"];
    promotion->appUserOpenOnlyNetwork_ = network.isNumber() ? network.asBool() : false;

    // The enabled flag and the repeat filter are always there, whatever the configuration says.
    Value filters = d["filters"].isDictionary() ? d["filters"] : Value::dictionary();
    filters.set("CheckEnabled", Value(true));
    filters.set("PromotionFilterDontRepeat", Value(true));
    // The entries are joined with And, so a configured "Or" can loosen only its own group and
    // cannot get past the two filters set above.
    promotion->aggregateFilter_ = std::make_shared<PromotionFilterAnd>(filters);

    promotion->actors_ = actorsOf(d["actors"], "actors");
    promotion->actorsAppUserOpen_ = actorsOf(d["actors_appuseropen"], "actors_appuseropen");

    const Value& schedulers = d["schedulers"];
    if (schedulers.isDictionary()) {
        // The "type" inside the entry picks the class and the key is ignored, so one promotion can
        // have several schedulers of the same type. Actors and filters differ: there the key
        // itself is the type.
        for (const auto& [key, entry] : schedulers.asDictionary()) {
            const Value& type = entry["type"];
            if (!type.isString()) {
                QM_LOG_WARN("PromotionsLibrary: Scheduler with undefined type, ignoring...");
                continue;
            }
            auto scheduler = PromotionSchedulerDispatcher::sharedInstance().dispatchSchedulerNamedWithData(type.asString(), entry);
            if (!scheduler) {
                QM_LOG_WARN("Could not find scheduler with name %s, skipping...", excerpt(type.asString(), 60).c_str());
                continue;
            }
            promotion->schedulers_.push_back(scheduler);
        }
    } else if (!schedulers.isNull()) {
        QM_LOG_WARN("PromotionsLib: \"schedulers\" of \"%s\" is no object; none", name.c_str());
    }
    return promotion;
}

bool Promotion::areFiltersSatisfied() { return aggregateFilter_->isPromotionAllowed(*this); }

// With past dates 500 and 300 from two enabled schedulers the result is 300. It is empty when no
// enabled scheduler has such a date. The filters are not consulted here.
std::optional<double> Promotion::shouldHaveBeenSeenInPastDate() const {
    std::optional<double> earliest;
    for (const auto& scheduler : schedulers_) {
        if (!scheduler->isEnabled()) continue;
        const auto date = scheduler->targetedPastDate();
        if (date && (!earliest || *date < *earliest)) earliest = date;
    }
    return earliest;
}

void Promotion::scheduleNowAfterEnterBackgroundIfAllowed() {
    if (!areFiltersSatisfied()) return;
    std::optional<NotificationRequest> earliest;
    for (const auto& scheduler : schedulers_) {
        if (!scheduler->isEnabled()) continue;
        auto notification = scheduler->earliestNotificationForPromotionIfEnteringBackground(*this);
        // The strict comparison lets the first scheduler win when two propose the same fire date.
        if (notification && (!earliest || notification->fireDate < earliest->fireDate)) earliest = notification;
    }
    if (!earliest) return;
    sendAnalyticsEvent("Schdld");
    auto library = PromotionsLibrary::sharedInstance();
    // This has to come before the next call, which moves the request away; the fire date is read
    // while the request is still whole.
    library->promotionScheduledToDate(*this, earliest->fireDate);
    library->scheduleNotification(*this, std::move(*earliest));
}

bool Promotion::actNowIfAllowedDueNotificationLocalAppJustStarted(const Value& userInfo, bool local, bool appJustStarted) {
    bool acted = false;
    // The copied list holds its own shared pointers, so the loop and the actors stay valid
    // whatever an actor does to the promotion.
    const auto actors = actors_;
    // The filter is asked first, so a refused actor has no side effects. The loop does not stop at
    // the first success: each permitted actor gets its turn, and the result tells whether at least
    // one acted.
    for (const auto& actor : actors)
        if (aggregateFilter_->isActorAllowedToPromoteLocalWithDataAppJustStarted(*actor, *this, local, userInfo, appJustStarted) &&
            actor->actToPromoteLocalWithDataAppJustStarted(*this, local, userInfo, appJustStarted))
            acted = true;
    return acted;
}

// Works on its own list, so a promotion without "actors_appuseropen" does nothing here and returns
// false.
bool Promotion::actNowIfAllowedDueAppUserOpen() {
    bool acted = false;
    const auto actors = actorsAppUserOpen_;
    for (const auto& actor : actors)
        if (aggregateFilter_->isActorAllowedToPromoteDueAppUserOpen(*actor, *this) && actor->actToPromoteDueAppUserOpen(*this))
            acted = true;
    return acted;
}

void Promotion::sendAnalyticsEvent(const std::string& suffix) const {
    Value parameters = Value::dictionary();
    parameters.set("promotionName", name_);
    GameAnalytics::sendEventWithParameters("XPromoNotif." + suffix, parameters);
}

void Promotion::reportToAnalytics() const {
    sendAnalyticsEvent(PromotionFilterPushEnabled::isPushEnabled() ? "Push.Enbld" : "Push.Dsbld");
}

std::string Promotion::parseTagsFrom(const std::string& text) const {
    std::string result = text;
    const std::string tag = "<promotionname>";
    // Continuing behind the inserted name makes the loop end even if the name itself contains the
    // tag.
    for (size_t at = result.find(tag); at != std::string::npos; at = result.find(tag, at + name_.size()))
        result.replace(at, tag.size(), name_);
    return result;
}

}  // namespace qm
