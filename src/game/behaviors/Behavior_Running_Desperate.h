#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// Running in panic: when it starts it runs on forth if the person already faced this way, else it
// turns about and runs back, and hands the steps, the end and the drawing to the run it made. A
// new run is chosen at every start.
class Behavior_Running_Desperate : public Behavior {
public:
    static std::shared_ptr<Behavior_Running_Desperate> atDirSizeSpeedDestination(int32_t dir, float size, float speed,
                                                                                 Point destination);
    void initWithDirSizeSpeedDestination(int32_t dir, float size, float speed, Point destination);
    bool isRunning() const override { return true; }

    // Makes and starts the run, then takes over its hit-area offset.
    void didStart(Character& character) override;
    void didFinish(Character& character) override;
    // Starts itself first when it was made current without a start.
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawEast(Character& character) override;
    void drawWest(Character& character) override;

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
    bool started_ = false;
};

}  // namespace qm
