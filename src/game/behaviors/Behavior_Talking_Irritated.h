#pragma once
#include <memory>

#include "game/behaviors/Behavior.h"

namespace qm {

// A person arguing in two parts who draws a revolver and shoots a victim (or, without one, the
// player) once the second part is over; the muzzle flashes at a fixed moment of the scene. The
// parts are played once per behaviour: started again, it goes on from where it was.
class Behavior_Talking_Irritated : public Behavior {
public:
    static std::shared_ptr<Behavior_Talking_Irritated> atDirSizeVictim(int32_t dir, float size,
                                                                       const std::shared_ptr<Character>& victim);
    // skipA: straight to the shooting part.
    static std::shared_ptr<Behavior_Talking_Irritated> atDirSizeVictimSkipA(int32_t dir, float size,
                                                                            const std::shared_ptr<Character>& victim,
                                                                            bool skipA);
    void initWithDirSizeVictimSkipA(int32_t dir, float size, const std::shared_ptr<Character>& victim, bool skipA);
    void initWithDirDTargetPosVictim(int32_t dir, Point dTargetPos, const std::shared_ptr<Character>& victim);

    std::optional<std::string> name() const override { return "alarm"; }
    int32_t type() const override { return kTypeAlarm; }
    Point dPosEast() const override { return skipA ? Point{0.06f, 0.245f} : Point{-0.24f, 0.245f}; }
    Point dPosWest() const override { return skipA ? Point{0.08f, 0.245f} : Point{0.28f, 0.245f}; }

    // Once the shooting part is over: the victim is shot while it lives; with no victim the
    // player is shot, once.
    bool applyToCharacterDtCurTime(Character& character, double dt, double curTime) override;
    // The revolver's report, and the victim's death (or the player's).
    void killVictim();
    // The muzzle, a little in front of the character.
    Point shotPosForCharacter(const Character& character) const;
    void drawEast(Character& character) override { drawTalk(character, 0.1f); }
    void drawWest(Character& character) override { drawTalk(character, -0.05f); }

    // The character shot; the mission keeps it alive, and one that has gone is not shot.
    std::weak_ptr<Character> victim;
    double timePartAFinished = -1;
    bool finished_part_A = false;
    bool finished_part_B = false;
    bool skipA = false;

private:
    // The parts and the flash; gunShift moves the gun-only part towards the facing side.
    void drawTalk(Character& character, float gunShift);
    void setVictim(const std::shared_ptr<Character>& who);

    bool hasVictim_ = false;
    bool shotThePlayer_ = false;
};

}  // namespace qm
