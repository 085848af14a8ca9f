#pragma once
#include <span>

#include "game/engine/CharacterKind.h"

namespace qm {

// A person of a mission: passer-by, guard, target, client, sniper, robber,
// parachutist, trampolinist, bomber. Its class factories each build a whole
// person in one call (the behaviours of its script chained in a looping main
// list, a reaction list, a death behaviour or a sprite style of its own); the
// mission scripts then add it to the mission.
//
// Every behaviour is built at the factory's size and the person is placed at
// the factory's first position; a name ending in _Something adds that reaction
// to the person the first part of the name builds.
class Human : public CharacterKind<Human> {
public:
    using Victim = std::shared_ptr<Character>;

    int32_t characterType() const override { return kTypePerson; }

    // Construction, standingAtDirSize, talkingAtPosDirSize and the two
    // standing_RunningDesperate factories come with every character kind.

    // Reaction appenders (the two running ones are every character kind's).
    void append_JumpingGroundToSpeedDirSize(Point to, float speed, int32_t dir, float size);
    void append_ShootingSitAtDirVictimSizeDuration(int32_t dir, const Victim& victim, float size, double duration);
    void append_TalkingRadioAtDirSize(int32_t dir, float size);
    // A shooting with no victim that never kills.
    void append_ShootingAtDirSize(int32_t dir, float size);

    // ---- standing, then running off when reacting
    static std::shared_ptr<Human> standing_WavingRunningDesperateFromToSpeedDirRunDirSize(Point from, Point to,
                                                                                          float speed, int32_t dir,
                                                                                          int32_t runDir, float size);
    static std::shared_ptr<Human> standing_TalkingRadioDirSize(Point pos, int32_t dir, float size);

    // ---- walking to and fro, running off when reacting
    // Stands 2 s facing dir, walks to `to` facing the other way, stands 3 s, walks back.
    static std::shared_ptr<Human> standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
        Point from, Point to, Point to2, int32_t dir, float speed, float runSpeed, int32_t runDir, float size);
    // Stands 2.5 s and 0.5 s.
    static std::shared_ptr<Human>
    standingWalkingStandingWalkingFast_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(Point from, Point to,
                                                                                          Point to2, int32_t dir,
                                                                                          float speed, float runSpeed,
                                                                                          int32_t runDir, float size);
    // Stands 0.2 s and 2 s.
    static std::shared_ptr<Human> walkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
        Point from, Point to, Point to2, int32_t dir, float speed, float runSpeed, int32_t runDir, float size);
    static std::shared_ptr<Human> walkingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
        Point from, Point to, Point to2, int32_t dir, float speed, float runSpeed, int32_t runDir, float size);
    static std::shared_ptr<Human> walkingWalkingWalking_RunningDesperateFromToTo2To3RunToDirSpeedRunSpeedRunDirSize(
        Point from, Point to, Point to2, Point to3, Point runTo, int32_t dir, float speed, float runSpeed,
        int32_t runDir, float size);
    static std::shared_ptr<Human>
    standingWalkingStandingWalkingStandingWalking_RunningDesperateFromToTo2ToRunDirDir2SpeedRunSpeedRunDirSize(
        Point from, Point to, Point to2, Point toRun, int32_t dir, int32_t dir2, float speed, float runSpeed,
        int32_t runDir, float size);
    static std::shared_ptr<Human>
    walkingStandingWalkingStandingWalkingStandingWalkingStandingWalking_RunningDesperateFromTo1To2To3To4To5ToRunDirRunDirDurSpeedRunSpeedSize(
        Point from, Point to1, Point to2, Point to3, Point to4, Point to5, Point toRun, int32_t dir, int32_t runDir,
        double dur, float speed, float runSpeed, float size);
    static std::shared_ptr<Human> standingWalkingStandingWalkingStandingWalkingStandingTo1To2To3Dir1Dir2Dir3DurSpeedSize(
        Point pos, Point to1, Point to2, Point to3, int32_t dir1, int32_t dir2, int32_t dir3, double dur, float speed,
        float size);

    // ---- snipers
    static std::shared_ptr<Human> standingsniperShootingsniperDirStandingTimeVictimNShotsToKillSize(
        Point pos, int32_t dir, double standingTime, const Victim& victim, int32_t nShotsToKill, float size);
    // The same, and when reacting it waits 0.5 to 0.95 s (drawn once), shoots, then waits standingTime.
    static std::shared_ptr<Human> standingsniperShootingsniperReactShootDirStandingTimeVictimNShotsToKillSize(
        Point pos, int32_t dir, double standingTime, const Victim& victim, int32_t nShotsToKill, float size);
    static std::shared_ptr<Human> standingMultiplayerSniperDirSizeTargetWidthTargetHeightTargetPos(
        Point pos, int32_t dir, float size, float targetWidth, float targetHeight, Point targetPos);

    // Stands 2 s, walks to `to`, on to `to2` at twice the speed, then repeats only a stand of 10 s.
    static std::shared_ptr<Human> standingWalkingWalkingStanding_RunningDesperateFromToTo2RunDestDirRunDirSpeedRunSpeedSize(
        Point from, Point to, Point to2, Point runDest, int32_t dir, int32_t runDir, float speed, float runSpeed,
        float size);
    static std::shared_ptr<Human>
    standingCellPhoneRunningDesperateBackShootingAK47RunningBackStandingDurCellDurDirCellToSpeedDirSizeVictimNShotsToKill(
        Point pos, double standingDur, double cellDur, int32_t dirCell, Point to, float speed, int32_t dir, float size,
        const Victim& victim, int32_t nShotsToKill);

    // ---- talking and seated
    static std::shared_ptr<Human> talking_JumpingGroundFromToSpeedDirSize(Point from, Point to, float speed,
                                                                          int32_t dir, float size);
    static std::shared_ptr<Human> talking_RunningDesperateFromToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                                   int32_t dir, int32_t runDir,
                                                                                   float size);
    static std::shared_ptr<Human> talking_RunningDesperateThenJumpingGroundFromToToSpeedJumpSpeedDirRunDirJumpDirSize(
        Point from, Point to, Point jumpTo, float speed, float jumpSpeed, int32_t dir, int32_t runDir,
        int32_t jumpDir, float size);
    static std::shared_ptr<Human> talkingSitShootingSitAtPosDirDurVictimSize(Point pos, int32_t dir, double dur,
                                                                             const Victim& victim, float size);
    static std::shared_ptr<Human>
    talkingSitShootingSitAtPos_ShootingSitThenJumpingGroundDirDurVictimShootDurJumpDestJumpSpeedSize(
        Point pos, int32_t dir, double dur, const Victim& victim, double shootDur, Point jumpDest, float jumpSpeed,
        float size);
    static std::shared_ptr<Human> talkingSitLaughingSitAtPosDirDurDur2Size(Point pos, int32_t dir, double dur,
                                                                           double dur2, float size);
    static std::shared_ptr<Human> talkingSitLaughingSit_TalkingRadioDirDurDur2Size(Point pos, int32_t dir, double dur,
                                                                                   double dur2, float size);
    static std::shared_ptr<Human> talkingSit_JumpingGroundFromDestDirSpeedSize(Point from, Point dest, int32_t dir,
                                                                               float speed, float size);

    // ---- walking and shooting
    static std::shared_ptr<Human> walkingForthThenBack_RunningDesperateToTo2SpeedRunSpeedDirDir2Size(
        Point from, Point to, Point to2, float speed, float runSpeed, int32_t dir, int32_t dir2, float size);
    // The stand always faces west, and the shooting kills after 0 shots.
    static std::shared_ptr<Human> walkingForthStandingThenBackThenShootingFromToTo2SpeedDirDir2ShootDirWaitVictimSize(
        Point from, Point to, Point to2, float speed, int32_t dir, int32_t dir2, int32_t shootDir, double wait,
        const Victim& victim, float size);
    static std::shared_ptr<Human>
    standingWalkingBackShootingFromRunningDesperate_RunningDesperateToRunDestSpeedRunSpeedDirRunDirShootDirVictimNShotsToKillSizeTalkTimeShootTime(
        Point pos, Point to, Point runDest, float speed, float runSpeed, int32_t dir, int32_t runDir,
        int32_t shootDir, const Victim& victim, int32_t nShotsToKill, float size, double talkTime, double shootTime);
    static std::shared_ptr<Human> walkingThenShootingFromToSpeedDirShootDirVictimSize(Point from, Point to,
                                                                                      float speed, int32_t dir,
                                                                                      int32_t shootDir,
                                                                                      const Victim& victim,
                                                                                      float size);
    static std::shared_ptr<Human> walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        Point from, Point to, Point runTo, float speed, float runSpeed, int32_t dir, int32_t runDir, float size);
    static std::shared_ptr<Human> walkingStanding_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
        Point from, Point to, Point runTo, float speed, float runSpeed, int32_t dir, int32_t runDir, float size);
    static std::shared_ptr<Human> walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2RunDirSize(
        Point from, Point to, double dur, Point to2, Point runTo, float speed, float runSpeed, int32_t dir,
        int32_t dir2, int32_t runDir, float size);
    static std::shared_ptr<Human>
    walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2DirStandingRunDirSize(
        Point from, Point to, double dur, Point to2, Point runTo, float speed, float runSpeed, int32_t dir,
        int32_t dir2, int32_t dirStanding, int32_t runDir, float size);

    // ---- patrols with a radio call as reaction (the radio always faces east)
    static std::shared_ptr<Human> patrolling_TalkingRadioDestSpeedDirDurationSize(Point pos, Point dest, float speed,
                                                                                  int32_t dir, double duration,
                                                                                  float size);
    // After the first pass only the last stand repeats, for ever.
    static std::shared_ptr<Human> standingWalkingTalkingWalkingStanding_TalkingRadioDestDest2SpeedDirStandDurTalkDurSize(
        Point pos, Point dest, Point dest2, float speed, int32_t dir, double standDur, double talkDur, float size);
    static std::shared_ptr<Human>
    standingWalkingStandingWalkingStanding_TalkingRadioDestDest2SpeedDirStandDurTalkDurSize(
        Point pos, Point dest, Point dest2, float speed, int32_t dir, double standDur, double talkDur, float size);

    // ---- single poses
    static std::shared_ptr<Human> standing_CellPhoneDirSize(Point pos, int32_t dir, float size);
    static std::shared_ptr<Human> robber_hidingDirSize(Point pos, int32_t dir, float size);
    static std::shared_ptr<Human> talkingSitAtPosDirSize(Point pos, int32_t dir, float size);
    static std::shared_ptr<Human> talkingIrritated_JumpingGroundDestDirRunDirSpeedSizeVictim(Point pos, Point dest,
                                                                                             int32_t dir,
                                                                                             int32_t runDir,
                                                                                             float speed, float size,
                                                                                             const Victim& victim);
    static std::shared_ptr<Human> talkingIrritated_JumpingGroundDirJumpDestJumpDirJumpSpeedSizeVictim(
        Point pos, int32_t dir, Point jumpDest, int32_t jumpDir, float jumpSpeed, float size, const Victim& victim);
    static std::shared_ptr<Human> talkingAfraid_JumpingGroundDirJumpDestJumpDirJumpSpeedSize(Point pos, int32_t dir,
                                                                                             Point jumpDest,
                                                                                             int32_t jumpDir,
                                                                                             float jumpSpeed,
                                                                                             float size);

    // ---- on the move
    static std::shared_ptr<Human> walkingFromToSpeedDirSize(Point from, Point to, float speed, int32_t dir,
                                                            float size);
    static std::shared_ptr<Human> sittingFromOnCarToSpeedDirSize(Point from, Point to, float speed, int32_t dir,
                                                                 float size);
    static std::shared_ptr<Human> runningDesperateForthFromToSpeedDirSize(Point from, Point to, float speed,
                                                                          int32_t dir, float size);
    // The armed run stands in both lists: it repeats through the reaction list.
    static std::shared_ptr<Human> runningDesperateArmedFromToSpeedDirSize(Point from, Point to, float speed,
                                                                          int32_t dir, float size);
    static std::shared_ptr<Human> runningDesperateForthFrom_runningDesperateBackToRunBackToSpeedRunBackSpeedDirSize(
        Point from, Point to, Point runBackTo, float speed, float runBackSpeed, int32_t dir, float size);
    static std::shared_ptr<Human> runningDesperateBackFrom_runningDesperateBackToRunBackToSpeedRunBackSpeedDirSize(
        Point from, Point to, Point runBackTo, float speed, float runBackSpeed, int32_t dir, float size);
    static std::shared_ptr<Human> jogging_runningDesperateBackToRunBackToSpeedRunBackSpeedDirSize(
        Point from, Point to, Point runBackTo, float speed, float runBackSpeed, int32_t dir, float size);
    // The run keeps dir.
    static std::shared_ptr<Human> jogging_runningDesperateToRunBackToSpeedRunBackSpeedDirSize(
        Point from, Point to, Point runBackTo, float speed, float runBackSpeed, int32_t dir, float size);
    static std::shared_ptr<Human> runningDesperateBackShootingAK47RunningBackToSpeedDirSizeVictimNShotsToKill(
        Point from, Point to, float speed, int32_t dir, float size, const Victim& victim, int32_t nShotsToKill);
    static std::shared_ptr<Human> walkingShootingAK47RunningBackToSpeedDirSizeVictimNShotsToKill(
        Point from, Point to, float speed, int32_t dir, float size, const Victim& victim, int32_t nShotsToKill);
    static std::shared_ptr<Human> walkingShootingStandingToSpeedDirSizeVictim(Point from, Point to, float speed,
                                                                              int32_t dir, float size,
                                                                              const Victim& victim);
    static std::shared_ptr<Human> runningDesperateBackFromToSpeedDirSize(Point from, Point to, float speed,
                                                                         int32_t dir, float size);

    // A person of size 1 at (0, 0) that only holds a hit circle (no death behaviour).
    static std::shared_ptr<Human> placeHolder();

    // ---- special people
    static std::shared_ptr<Human> parashooterFromToSpeedDirSizeVictimAtDirAndRunTo(Point from, Point To, float speed,
                                                                                   int32_t dir, float size,
                                                                                   const Victim& victim,
                                                                                   int32_t atDir, Point AndRunTo);
    // To is not used: the jumper stays on the trampoline at `at`.
    static std::shared_ptr<Human> trampolineAtToSpeedDirSize(Point at, Point To, float speed, int32_t dir,
                                                             float size);
    static std::shared_ptr<Human> robberRunningAtToSpeedDirSize(Point from, Point To, float speed, int32_t dir,
                                                                float size);
    // One running segment per pair of consecutive points, as many as the path has.
    static std::shared_ptr<Human> robberRunningPathPathVertsSpeedDirSize(std::span<const Point> path, float speed,
                                                                         int32_t dir, float size);
    // One walking segment per pair of points, then the two shots from the last point.
    static std::shared_ptr<Human> assassinWalkingPathPathVertsSpeedDirSizeVictim(std::span<const Point> path,
                                                                                 float speed, int32_t dir, float size,
                                                                                 const Victim& victim);
    // Walks to the target point and explodes there, or at once when reacting.
    static std::shared_ptr<Human> bombermanAtToSpeedDirSize(Point from, Point To, float speed, int32_t dir,
                                                            float size);
};

}  // namespace qm
