/*
 * Declares the object that ties one configuration entry to the filters, schedulers and actors
 * built from it. initWithNameAndData fills the fields before it hands the object out, and the
 * other functions read those fields or act on them.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

class PromotionActor;
class PromotionFilterAnd;
class PromotionScheduler;

// One promotion of the configuration's "promotions": its filters (always with
// "CheckEnabled" and the repeat filter), its schedulers and its two actor lists.
class Promotion : public std::enable_shared_from_this<Promotion> {
public:
    // In minutes: 43200 / 60 / 24 = 30 days.
    static constexpr double kDefaultMaxAgeMinutes = 43200;

    static std::shared_ptr<Promotion> initWithNameAndData(const std::string& name, const Value& data);

    const std::string& name() const { return name_; }
    // A dictionary even when the configuration entry was of another kind, so keys can be looked up
    // without a check.
    const Value& data() const { return data_; }
    double maxAge() const { return maxAge_; }  // minutes
    bool appUserOpenOnlyNetwork() const { return appUserOpenOnlyNetwork_; }
    const std::shared_ptr<PromotionFilterAnd>& aggregateFilter() const { return aggregateFilter_; }
    const std::vector<std::shared_ptr<PromotionScheduler>>& schedulers() const { return schedulers_; }
    const std::vector<std::shared_ptr<PromotionActor>>& actors() const { return actors_; }
    const std::vector<std::shared_ptr<PromotionActor>>& actorsAppUserOpen() const { return actorsAppUserOpen_; }

    // Asks about the promotion as a whole. An actor's own "enabled" flag is checked later, when
    // that actor is about to act.
    bool areFiltersSatisfied();
    std::optional<double> shouldHaveBeenSeenInPastDate() const;
    void scheduleNowAfterEnterBackgroundIfAllowed();
    bool actNowIfAllowedDueNotificationLocalAppJustStarted(const Value& userInfo, bool local, bool appJustStarted);
    bool actNowIfAllowedDueAppUserOpen();
    void sendAnalyticsEvent(const std::string& suffix) const;
    // The event tells whether push is enabled; the promotion contributes only its name.
    void reportToAnalytics() const;
    std::string parseTagsFrom(const std::string& text) const;

private:
    // Private, so that new promotions come from the factory and are owned by a shared_ptr, as
    // shared_from_this needs.
    Promotion() = default;

    std::string name_;
    Value data_;
    double maxAge_ = kDefaultMaxAgeMinutes;
    bool appUserOpenOnlyNetwork_ = false;
    std::shared_ptr<PromotionFilterAnd> aggregateFilter_;
    std::vector<std::shared_ptr<PromotionScheduler>> schedulers_;
    std::vector<std::shared_ptr<PromotionActor>> actors_;
    std::vector<std::shared_ptr<PromotionActor>> actorsAppUserOpen_;
};

}  // namespace qm
