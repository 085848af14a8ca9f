#pragma once
#include <memory>
#include <string>
#include <vector>

#include "support/AdsTest.h"

namespace qm {
class HeadlessApp;
class RecordedLinks;
class ScheduledNotifications;
}  // namespace qm

namespace qm::test {

// The ads fixture (a phone in Brazil, recorded analytics) with the lifecycle,
// scheduled notifications on the virtual clock and recorded links; the
// promotions engine starts afresh.
class PromotionsTest : public AdsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The "XPromoNotif." events our own client got, without the prefix.
    std::vector<std::string> promoEvents() const;

    std::shared_ptr<HeadlessApp> app;
    std::shared_ptr<ScheduledNotifications> notifications;
    std::shared_ptr<RecordedLinks> links;
};

}  // namespace qm::test
