#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// The opponent's sniper in a duel, standing behind its shield facing the player: the beret
// sniper's waiting frames, looped. It never ends; the figure switches away from it.
class Behavior_Multiplayer_Standing_Sniper : public Behavior {
public:
    static std::shared_ptr<Behavior_Multiplayer_Standing_Sniper> atDirSize(int32_t dir, float size);
    // Stamps the start; the hit area moves by this pose's offset (none) from where it is.
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character&, double, double) override { return false; }
    void drawSouth(Character& character) override;
};

// The opponent's sniper stepping sideways along its lane, aiming: the walking rifleman's
// 15 frames looped, forwards facing east and backwards facing west. It never ends.
class Behavior_Multiplayer_Walking_Sniper : public Behavior {
public:
    static std::shared_ptr<Behavior_Multiplayer_Walking_Sniper> atDirSize(int32_t dir, float size);
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character&, double, double) override { return false; }
    void drawEast(Character& character) override;
    void drawWest(Character& character) override;
    // The frame each direction shows at draw clock t.
    static int eastFrameAt(double t);
    static int westFrameAt(double t);
};

// The opponent's sniper firing one shot: the sound, the 10 firing frames once and the
// muzzle flash for one frame. It ends once the frames have played (or with a duration).
// The shot itself is settled by the duel level, never by this pose.
class Behavior_Multiplayer_Shooting_Sniper : public Behavior {
public:
    static std::shared_ptr<Behavior_Multiplayer_Shooting_Sniper> atDirSize(int32_t dir, float size);
    void init() override;
    void didStart(Character& character) override;
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    void drawSouth(Character& character) override;
    // Muzzle flash position, offset from the figure by 0.4 of its size to the left
    // and 0.25 of it downwards.
    static Point shotPosForCharacter(const Character& character);
    // The flash shows for its one frame's time from the start of the shot.
    static bool flashShowsAt(double t);
    void killVictim() {}

    bool hasFinished = false;       // the firing frames have played once
    bool hasFinishedLight = false;  // the flash has shown its frame
};

}  // namespace qm
