#pragma once
#include <cstdint>
#include <memory>

#include "platform/Geometry.h"

namespace qm {

class Human;

// Two people locked together in one sprite (a kidnapper holding a hostage):
// the two characters only carry the hit areas and the alive or dead state,
// placed at fixed offsets from the pair's position, and the pair draws them as
// one animation picked by the mission's result, timed from the moment the
// result changed. The general pair draws nothing; subclasses give the offsets
// and the sprites.
class DoubleHumanDrawer {
public:
    // Keeps both people and places their hit areas.
    DoubleHumanDrawer(Point pos, float size, std::shared_ptr<Human> humanA, std::shared_ptr<Human> humanB);
    virtual ~DoubleHumanDrawer() = default;
    DoubleHumanDrawer(const DoubleHumanDrawer&) = delete;
    DoubleHumanDrawer& operator=(const DoubleHumanDrawer&) = delete;

    template <class Pair = DoubleHumanDrawer>
    static std::shared_ptr<Pair> initWithPosSizeHumanAHumanB(Point pos, float size, std::shared_ptr<Human> humanA,
                                                             std::shared_ptr<Human> humanB) {
        return std::make_shared<Pair>(pos, size, std::move(humanA), std::move(humanB));
    }

    // Both hit areas at posA and posB (offsets from each person's own
    // position, the placeholders standing at the origin), radius size x 0.073.
    void fixHumans();
    Point posA() const;
    Point posB() const;
    // The people's offsets from the pair, in units of its size.
    virtual Point dPosA() const { return {0, 0}; }
    virtual Point dPosB() const { return {0, 0}; }
    // Seconds since the result changed; the game time until it has.
    double timer() const;
    // Marks the first change of the result; later calls change nothing.
    void resultDidChange();
    virtual void drawForGameResult(int32_t) {}

    Point pos() const { return pos_; }
    float size() const { return size_; }
    const std::shared_ptr<Human>& humanA() const { return humanA_; }
    const std::shared_ptr<Human>& humanB() const { return humanB_; }
    double timeResultChanged() const { return timeResultChanged_; }

protected:
    Point pos_;
    float size_ = 0;
    std::shared_ptr<Human> humanA_;
    std::shared_ptr<Human> humanB_;
    double timeResultChanged_ = -1.0;
};

}  // namespace qm
