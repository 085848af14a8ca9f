#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "support/TestSupport.h"

namespace qm {
class FixedDevice;
class RecordingAnalyticsService;
class ScriptedAdNetwork;
class ScriptedInterstitials;
}  // namespace qm

namespace qm::test {

// A phone on system 6.1 in Brazil with scripted ad networks and the recording
// analytics service; the ad controller, its adapter registry, the rewarded
// videos, the cross-promotion and the analytics session start afresh. Every event our own client is handed is kept.
class AdsTest : public VirtualTimeTest {
protected:
    struct Tagged {
        std::string name;
        Value attributes;
    };

    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<ScriptedInterstitials> network(const std::string& provider) const;
    // Names of the events our own client got, and those of the outside service.
    std::vector<std::string> taggedNames() const;
    std::vector<std::string> serviceNames() const;
    void clearEvents();
    // Runs the listener calls waiting on the main loop.
    void deliver();

    std::shared_ptr<FixedDevice> device;
    std::shared_ptr<RecordingAnalyticsService> service;
    std::shared_ptr<ScriptedAdNetwork> ads;
    std::vector<Tagged> tagged;

private:
    size_t serviceSkipped_ = 0;
};

}  // namespace qm::test
