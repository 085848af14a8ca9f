#pragma once
#include <cstdint>

#include "core/RunLoop.h"
#include "platform/Notifications.h"

namespace qm {

// Local notifications kept in memory and delivered on a run loop's clock (the
// virtual clock in tests): a timer wakes at the next fire date, at the latest
// every minute so a wall clock that jumps is noticed too. The loop must outlive it.
class ScheduledNotifications : public Notifications {
public:
    explicit ScheduledNotifications(RunLoop& loop = RunLoop::main());
    ~ScheduledNotifications() override;
    ScheduledNotifications(const ScheduledNotifications&) = delete;
    ScheduledNotifications& operator=(const ScheduledNotifications&) = delete;

    std::string schedule(NotificationRequest notification) override;
    bool cancel(const std::string& identifier) override;
    void cancelAll() override;
    std::vector<NotificationRequest> scheduled() const override { return scheduled_; }
    void setDeliveryHandler(DeliveryHandler handler) override { handler_ = std::move(handler); }
    int applicationBadgeNumber() const override { return badge_; }
    void setApplicationBadgeNumber(int number) override;
    std::vector<NotificationRequest> takeLaunchNotifications() override;

    // Delivers every notification due by now (the timer calls this too).
    void deliverDue();

    // The next fire date of a repeating notification after `after` (seconds since 1970,
    // calendar steps in local time); `fireDate` itself for one that does not repeat.
    static double nextFireDate(double fireDate, RepeatInterval interval, double after);

protected:
    // Storage for backends that keep notifications beyond the process.
    void restore(std::vector<NotificationRequest> scheduled, int badge, uint64_t nextIdentifier);
    uint64_t nextIdentifier() const { return nextIdentifier_; }
    // Removes the notifications due by now (rolling repeating ones forward) and returns them.
    std::vector<NotificationRequest> takeDue();
    void addLaunchNotifications(std::vector<NotificationRequest> notifications);
    // Called after every change of the scheduled list or the badge.
    virtual void changed() {}
    double now() const;
    void rearm();

private:
    RunLoop& loop_;
    std::vector<NotificationRequest> scheduled_;
    std::vector<NotificationRequest> launchNotifications_;
    DeliveryHandler handler_;
    int badge_ = 0;
    uint64_t nextIdentifier_ = 1;
    TimerId timer_ = 0;
};

}  // namespace qm
