#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/Geometry.h"

namespace qm {

class Character;

// A point of a key-framed path: where to be at time t (seconds).
struct KeyFrame {
    Point pos;
    double t = 0;
};

// One timed state of a character (standing, walking, dying, ...): its start,
// duration, facing direction and where the character's hit area sits while it
// runs. The plain behaviour never finishes and draws nothing; the family of
// behaviours overrides the step, the start and the drawing of a direction.
//
// A behaviour never holds its character: the character is passed to every
// operation, and the character's lists own the behaviour.
class Behavior {
public:
    // Directions counter-clockwise from east; 8 is none.
    enum Direction : int32_t { East = 0, NorthEast, North, NorthWest, West, SouthWest, South, SouthEast, None };
    static int32_t opposite(int32_t dir) { return (dir + 4) % 8; }

    // Kind codes the rest of the game tells behaviours apart by.
    static constexpr int32_t kTypeNone = -1;
    static constexpr int32_t kTypeAlarm = 3;
    static constexpr int32_t kTypeDead = 4;
    static constexpr int32_t kTypeTalking = 10;
    static constexpr int32_t kTypeTalkingSit = 11;
    static constexpr int32_t kTypeLaughingSit = 12;
    static constexpr int32_t kTypeShootingSit = 13;
    static constexpr int32_t kTypeJumpingGround = 18;
    static constexpr int32_t kTypeTalkingRadio = 20;

    Behavior() = default;
    Behavior(int32_t dir, Point dTargetPos) : dTargetPos_(dTargetPos), dir_(dir) {}
    virtual ~Behavior() = default;

    // The plain set-up (endless, no direction, no offset; a subclass adds its own
    // defaults) and the two set-ups with a direction, which begin with init.
    // initWithDirSize takes the offset from this class's pose, so these are
    // called on a constructed object (the factories do).
    virtual void init();
    void initWithDirDTargetPos(int32_t dir, Point dTargetPos);
    void initWithDirSize(int32_t dir, float size);

    virtual std::optional<std::string> name() const { return std::nullopt; }
    virtual int32_t type() const { return kTypeNone; }

    // The hit-area offset of the pose for the current direction, scaled by size.
    virtual Point dPosForSize(float size) const;
    // Offsets of the pose for a character of size 1.
    virtual Point dPosEast() const { return {}; }
    virtual Point dPosWest() const { return {}; }
    virtual Point dPosNorth() const { return {}; }
    virtual Point dPosSouth() const { return {}; }
    virtual Point dPosNorthEast() const { return {}; }
    virtual Point dPosNorthWest() const { return {}; }
    virtual Point dPosSouthEast() const { return {}; }
    virtual Point dPosSouthWest() const { return {}; }

    // The direction the sheets are drawn for; other directions draw mirrored.
    virtual int32_t defaultAnimationDir() const { return East; }
    bool invX() const { return dir_ != defaultAnimationDir(); }

    // One frame; true once the behaviour has finished (a set duration has passed).
    virtual bool applyToCharacterDtCurTime(Character& character, double dt, double curTime);
    // Stamps the start with the game time and puts the character's hit area at
    // its position plus the offset.
    virtual void didStart(Character& character);
    virtual void didFinish(Character&) {}
    // A positive duration has run out (strictly) by curTime.
    bool hasElapsed(double curTime) const { return duration_ > 0 && curTime - startTime_ > duration_; }
    virtual bool isRunning() const { return false; }

    // Draws the pose of the current direction; direction 8 (or any unknown) draws nothing.
    virtual void draw(Character& character);
    virtual void drawEast(Character&) {}
    virtual void drawWest(Character&) {}
    virtual void drawSouth(Character&) {}
    virtual void drawNorth(Character&) {}
    virtual void drawNorthEast(Character&) {}
    virtual void drawSouthEast(Character&) {}
    virtual void drawNorthWest(Character&) {}
    virtual void drawSouthWest(Character&) {}
    // The animation clock: game time since the start, less the draw phase.
    double drawTimer() const;

    // The position on a key-framed path at time t: the first key frame before
    // the path starts, the last one after it ends, linear in between.
    static Point InterpolateKeyFrameKeyFramesCount(double t, std::span<const KeyFrame> keyFrames, int count);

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
    // The step of poses that only hold the hit area on the character: true once
    // the duration has run out, else the hit area is put at position + offset.
    bool holdTargetUntilElapsed(Character& character, double curTime);
    // A seated pose's offset for size s: `side` x s towards the facing side (east
    // or west) and `up` x s above, straight up facing south or north, none on
    // the diagonals.
    Point seatedOffset(float s, float side, float up) const;
    // A gunman's shot that kills: the victim dies (nothing happens to one already
    // dead) or, with no victim, the player is killed in the current mission.
    static void killVictimOrPlayer(Character* victim);

    double startTime_ = 0;
    double duration_ = -1;
    double drawPhase_ = 0;
    Point dTargetPos_;
    int32_t dir_ = None;
};

}  // namespace qm
