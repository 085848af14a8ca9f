#pragma once
#include <optional>

#include "core/Value.h"
#include "platform/Notifications.h"

namespace qm {

class Promotion;

// Makes the local notification a promotion schedules at background entry.
class PromotionScheduler {
public:
    explicit PromotionScheduler(Value data);
    virtual ~PromotionScheduler() = default;

    static Value basicUserInfoForPromotion(const Promotion& promotion);
    bool isEnabled() const;
    // A fixed date already past (seconds since 1970), or none.
    virtual std::optional<double> targetedPastDate() const { return std::nullopt; }
    virtual std::optional<NotificationRequest> earliestNotificationForPromotionIfEnteringBackground(const Promotion&) const {
        return std::nullopt;
    }
    const Value& data() const { return data_; }

protected:
    NotificationRequest notificationFor(const Promotion& promotion, double fireDate) const;

private:
    Value data_;
};

// A notification at a date of the calendar, unless it comes too soon.
class PromotionSchedulerFixedDate : public PromotionScheduler {
public:
    using PromotionScheduler::PromotionScheduler;
    // None when a part of "fireDate" is out of range or no integer.
    std::optional<double> fireDate() const;
    std::optional<double> targetedPastDate() const override;
    std::optional<NotificationRequest> earliestNotificationForPromotionIfEnteringBackground(
        const Promotion& promotion) const override;
};

// A reminder after the game was left unused for a while (7 days unless configured).
class PromotionSchedulerUnusedTime : public PromotionScheduler {
public:
    using PromotionScheduler::PromotionScheduler;
    std::optional<NotificationRequest> earliestNotificationForPromotionIfEnteringBackground(
        const Promotion& promotion) const override;
};

}  // namespace qm
