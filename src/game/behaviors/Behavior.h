#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Geometry.h"

namespace qm {

class Character;

// One timed state of a character (standing, walking, dying, ...): its start,
// duration, facing direction and where the character's hit area sits while it
// runs. The plain behaviour never finishes and draws nothing; the family of
// behaviours overrides the step, the start and the drawing.
class Behavior {
public:
    // Directions counter-clockwise from east; 8 is none.
    enum Direction : int32_t { East = 0, NorthEast, North, NorthWest, West, SouthWest, South, SouthEast, None };
    static int32_t opposite(int32_t dir) { return (dir + 4) % 8; }

    Behavior() = default;
    Behavior(int32_t dir, Point dTargetPos) : dTargetPos_(dTargetPos), dir_(dir) {}
    virtual ~Behavior() = default;

    virtual std::optional<std::string> name() const { return std::nullopt; }
    virtual int32_t type() const { return -1; }

    // One frame; true once the behaviour has finished (a set duration has passed).
    virtual bool applyToCharacterDtCurTime(Character& character, double dt, double curTime);
    // Stamps the start with the game time and puts the character's hit area at
    // its position plus the offset.
    virtual void didStart(Character& character);
    virtual void didFinish(Character&) {}
    virtual void draw(Character&) {}

    double startTime() const { return startTime_; }
    void setStartTime(double time) { startTime_ = time; }
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    double drawPhase() const { return drawPhase_; }
    void setDrawPhase(double phase) { drawPhase_ = phase; }
    Point dTargetPos() const { return dTargetPos_; }
    void setDTargetPos(Point offset) { dTargetPos_ = offset; }
    int32_t dir() const { return dir_; }
    void setDir(int32_t dir) { dir_ = dir; }

protected:
    double startTime_ = 0;
    double duration_ = -1;
    double drawPhase_ = 0;
    Point dTargetPos_;
    int32_t dir_ = None;
};

}  // namespace qm
