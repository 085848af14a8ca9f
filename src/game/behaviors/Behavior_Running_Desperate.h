#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// Running in panic: when it starts it runs on forth if the person already faced this way, else it
// turns about and runs back, and hands everything to the run it made. Its step and drawing come
// with the behaviour's own work; so far it holds what the character factories set.
class Behavior_Running_Desperate : public Behavior {
public:
    static std::shared_ptr<Behavior_Running_Desperate> atDirSizeSpeedDestination(int32_t dir, float size, float speed,
                                                                                 Point destination);
    bool isRunning() const override { return true; }

    float speed() const { return speed_; }
    Point origin() const { return origin_; }
    void setOrigin(Point origin) { origin_ = origin; }
    Point destination() const { return destination_; }
    // The run made at the start; none before.
    const std::shared_ptr<Behavior>& behavior() const { return behavior_; }

private:
    float speed_ = 0;
    Point origin_;
    Point destination_;
    std::shared_ptr<Behavior> behavior_;
};

}  // namespace qm
