/*
 * Adds headless lifecycle, notification and link services to the ads fixture and registers them
 * with the shared Platform, where a test can inspect what the promotions engine did.
 */
#include "support/PromotionsTest.h"

#include "libs/promotions/PromotionsLibrary.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessApp.h"
#include "platform/headless/RecordedLinks.h"
#include "platform/headless/ScheduledNotifications.h"
#include "ui/AlertView.h"

namespace qm::test {

void PromotionsTest::SetUp() {
    AdsTest::SetUp();
    app = std::make_shared<HeadlessApp>();
    notifications = std::make_shared<ScheduledNotifications>();
    links = std::make_shared<RecordedLinks>();
    Platform::shared().app = app;
    Platform::shared().notifications = notifications;
    Platform::shared().links = links;
    // Reset after the services are registered, so an engine created from here on finds these and
    // not earlier ones.
    PromotionsLibrary::resetSharedInstance();
}

void PromotionsTest::TearDown() {
    AlertView::dismissAll();
    PromotionsLibrary::resetSharedInstance();
    AdsTest::TearDown();
}

// Keeps only names that begin with the prefix, in recorded order: "XPromoNotif.Shown" with
// promotionName "x" becomes "Shown:x".
std::vector<std::string> PromotionsTest::promoEvents() const {
    std::vector<std::string> names;
    const std::string prefix = "XPromoNotif.";
    for (const Tagged& t : tagged)
        if (t.name.rfind(prefix, 0) == 0) names.push_back(t.name.substr(prefix.size()) + ":" + t.attributes["promotionName"].asString());
    return names;
}

}  // namespace qm::test
