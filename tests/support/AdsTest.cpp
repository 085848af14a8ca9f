/*
 * Gives each ad test its own fakes and fresh singletons, and collects analytics events at two
 * ends. Events from our own session reach the tagged list through a listener, while those of the
 * outside service stay in the recording service and are read through an offset. SetUp installs the
 * platform before it drops the old singletons, and TearDown runs queued tasks and drops the
 * singletons before it takes the platform away.
 */
#include "support/AdsTest.h"

#include "core/RunLoop.h"
#include "core/UserDefaults.h"
#include "libs/ads/AdsController.h"
#include "libs/ads/AdsControllerAdapterRegistry.h"
#include "libs/ads/AdsControllerRewardedVideo.h"
#include "libs/ads/LarkPromoController.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/RecordingAnalyticsService.h"
#include "platform/headless/ScriptedAdNetwork.h"

namespace qm::test {

void AdsTest::SetUp() {
    VirtualTimeTest::SetUp();
    UserDefaults::reset();
    device = std::make_shared<FixedDevice>();
    device->setLocaleIdentifier("pt_BR");
    service = std::make_shared<RecordingAnalyticsService>();
    ads = std::make_shared<ScriptedAdNetwork>();
    Platform platform;
    platform.device = device;
    platform.analyticsService = service;
    platform.ads = ads;
    Platform::install(platform);
    // Instances left by an earlier test are dropped only now, so those created from here on find
    // this test's platform installed.
    AdsController::resetInstance();
    AdsControllerAdapterRegistry::reset();
    AdsControllerRewardedVideo::resetInstance();
    AdsControllerRewardedVideo::resetAdapterClasses();
    LarkPromoController::resetInstance();
    LarkAnalyticsSession::resetShared();
    LarkAnalyticsSession::shared().setListener([this](const std::string& name, const Value& attributes,
                                                      std::optional<double>) { tagged.push_back({name, attributes}); });
}

void AdsTest::TearDown() {
    RunLoop::main().runPending();  // tasks the slots queued, while their services are still there
    AdsController::resetInstance();
    AdsControllerAdapterRegistry::reset();
    AdsControllerRewardedVideo::resetInstance();
    AdsControllerRewardedVideo::resetAdapterClasses();
    LarkPromoController::resetInstance();
    // The listener captured this fixture by raw pointer, so it must be gone before the fixture is
    // destroyed.
    LarkAnalyticsSession::shared().setListener(nullptr);
    LarkAnalyticsSession::resetShared();
    Platform::reset();
    UserDefaults::reset();
    VirtualTimeTest::TearDown();
}

std::shared_ptr<ScriptedInterstitials> AdsTest::network(const std::string& provider) const {
    return ads->scripted(provider);
}

std::vector<std::string> AdsTest::taggedNames() const {
    std::vector<std::string> names;
    for (const Tagged& t : tagged) names.push_back(t.name);
    return names;
}

std::vector<std::string> AdsTest::serviceNames() const {
    std::vector<std::string> names = service->eventNames();
    // Drops what was recorded before the last clearEvents: with 5 names and 3 skipped, the last 2
    // remain. The min keeps the erase within the list should it be shorter than the offset.
    names.erase(names.begin(), names.begin() + long(std::min(serviceSkipped_, names.size())));
    return names;
}

// The two logs are cleared differently: our own is emptied, while the service keeps its record and
// only the current length is noted for serviceNames to skip.
void AdsTest::clearEvents() {
    tagged.clear();
    serviceSkipped_ = service->eventNames().size();
}

void AdsTest::deliver() { RunLoop::main().runPending(); }

}  // namespace qm::test
