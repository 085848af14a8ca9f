#pragma once
#include <typeinfo>

#include "game/behaviors/Behavior.h"
#include "game/behaviors/SpriteAnimation.h"

namespace qm {

// What a character becomes when it is killed: the body falls to its knees or
// backwards the way the character faced, with a splash on the wall, a pool of
// blood spreading once the fall is over, a brief head-shot burst and, with the
// rocket launcher, an explosion. It never ends. The death variants replace the
// body (drawDeathAnimation) and keep the rest of the sequence.
class Behavior_Death : public Behavior {
public:
    static constexpr int32_t kModeKnees = 0;
    static constexpr int32_t kModeFallback = 1;

    Behavior_Death() { init(); }

    // Endless, a random fall, ground blood on, no wall blood, normal colours,
    // never disappearing, no offset.
    void init() override;
    void initWithOffsetForDeathMode(Point offset, int32_t mode);
    // 0 or 1, each with probability 1/2.
    static int32_t randomDeath();

    std::optional<std::string> name() const override { return "dead"; }
    int32_t type() const override { return kTypeDead; }

    // The plain start, then the body falls the way the character faced in the
    // behaviour it died in.
    void didStart(Character& character) override;
    // The whole sequence, drawn for a character whose hit area has been shot.
    void draw(Character& character) override;

    // The body; true once its fall has reached its last frame.
    virtual bool drawDeathAnimation(Character& character);
    virtual void bindKnees(const Character& character);
    virtual void bindFallback(const Character& character);
    virtual void drawBlood_wall(Character& character);
    virtual void drawBlood_ground(Character& character);
    virtual void drawBlood_skullCrush(Character& character);
    virtual void drawRocketExplosion(Character& character);
    virtual Point bloodGroundPos(const Character& character) const;
    bool invXBloodGround() const { return invX() != (mode_ != kModeKnees); }
    bool shouldDisappear() const { return timeToDisappear_ > 0 && drawTimer() > timeToDisappear_; }

    int32_t mode() const { return mode_; }
    void setMode(int32_t mode) { mode_ = mode; }
    bool shouldSpillBloodWall() const { return shouldSpillBloodWall_; }
    void setShouldSpillBloodWall(bool spill) { shouldSpillBloodWall_ = spill; }
    bool shouldSpillBloodGround() const { return shouldSpillBloodGround_; }
    void setShouldSpillBloodGround(bool spill) { shouldSpillBloodGround_ = spill; }
    bool shouldBeNightVision() const { return shouldBeNightVision_; }
    void setShouldBeNightVision(bool nightVision) { shouldBeNightVision_ = nightVision; }
    double timeToDisappear() const { return timeToDisappear_; }
    void setTimeToDisappear(double seconds) { timeToDisappear_ = seconds; }
    double timeDeathAnimationFinished() const { return timeDeathAnimationFinished_; }
    Point offset() const { return offset_; }
    void setOffset(Point offset) { offset_ = offset; }

protected:
    // The behaviour the character was in when it was killed; null when none.
    static const Behavior* previousBehavior(const Character& character);
    // The character was killed in exactly this pose (a subclass of it does not count).
    template <class Pose>
    static bool diedIn(const Character& character) {
        const Behavior* previous = previousBehavior(character);
        return previous && typeid(*previous) == typeid(Pose);
    }
    // A fall of its own: binds the sheet and plays the frames once where the body
    // lies; true once they have run through.
    bool drawOwnFall(Character& character, SheetBinder sheet, const SpriteAnimation& fall, bool mirrored);
    // Where the drawings go: the character's position plus the death's offset.
    Point drawingPos(const Character& character) const;

    double timeDeathAnimationFinished_ = -1;
    int32_t mode_ = kModeKnees;
    bool shouldSpillBloodWall_ = false;
    bool shouldBeNightVision_ = false;
    bool shouldSpillBloodGround_ = true;
    double timeToDisappear_ = -1;
    Point offset_;
    // Where a vehicle's death started; an x above 90 means not taken yet.
    Point posOriginal_{100, 0};
};

}  // namespace qm
