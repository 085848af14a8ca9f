/*
 * Assembles ready-made people out of behaviour scripts. A factory lays out a list of behaviours,
 * hands it over with a size, a starting position and an index into that list, and may then append
 * behaviours that form the person's reaction, replace the death or set a style. Walks and runs
 * mostly carry their own origin and destination, so the steps of a script have to chain: a leg
 * starts where the leg before it ended, and the first one starts at the position given to the
 * person. Several factories build on simpler ones from the same file and add only a reaction.
 * Small helpers at the top shorten the behaviour constructors and put timings on them.
 */
#include "game/engine/Human.h"

#include <iterator>

#include "core/Log.h"
#include "game/behaviors/Behavior_Assassin_Shooting.h"
#include "game/behaviors/Behavior_Bomberman_Exploding.h"
#include "game/behaviors/Behavior_Death.h"
#include "game/behaviors/Behavior_Death_Fallback_Afraid.h"
#include "game/behaviors/Behavior_Death_Fallback_Assassin.h"
#include "game/behaviors/Behavior_Death_Fallback_Cellphone.h"
#include "game/behaviors/Behavior_Death_Fallback_RobberRunning.h"
#include "game/behaviors/Behavior_Death_Knees_Irritated.h"
#include "game/behaviors/Behavior_Death_Parashooter.h"
#include "game/behaviors/Behavior_Death_Sniper.h"
#include "game/behaviors/Behavior_Death_Trampulim.h"
#include "game/behaviors/Behavior_Jogging.h"
#include "game/behaviors/Behavior_Jumping_Ground.h"
#include "game/behaviors/Behavior_Laughing_Sit.h"
#include "game/behaviors/Behavior_Parashooter_Holding.h"
#include "game/behaviors/Behavior_Parashooter_Landing.h"
#include "game/behaviors/Behavior_Running_Desperate.h"
#include "game/behaviors/Behavior_Running_Desperate_Back.h"
#include "game/behaviors/Behavior_Running_Desperate_Back_AK47.h"
#include "game/behaviors/Behavior_Running_Desperate_Forth.h"
#include "game/behaviors/Behavior_Running_Robber.h"
#include "game/behaviors/Behavior_Shooting.h"
#include "game/behaviors/Behavior_Shooting_AK47.h"
#include "game/behaviors/Behavior_Shooting_Sit.h"
#include "game/behaviors/Behavior_Shooting_Sniper.h"
#include "game/behaviors/Behavior_Sitting_Car.h"
#include "game/behaviors/Behavior_Standing.h"
#include "game/behaviors/Behavior_Standing_CellPhone.h"
#include "game/behaviors/Behavior_Standing_Sniper.h"
#include "game/behaviors/Behavior_Talking.h"
#include "game/behaviors/Behavior_TalkingRadio.h"
#include "game/behaviors/Behavior_Talking_Afraid.h"
#include "game/behaviors/Behavior_Talking_Irritated.h"
#include "game/behaviors/Behavior_Talking_Sit.h"
#include "game/behaviors/Behavior_Trampulim_AcrobaciaA.h"
#include "game/behaviors/Behavior_Trampulim_AcrobaciaB.h"
#include "game/behaviors/Behavior_Trampulim_Jump.h"
#include "game/behaviors/Behavior_Walking.h"
#include "game/behaviors/Behavior_Walking_Assassin.h"
#include "game/multiplayer/Behavior_Multiplayer_Standing_Sniper.h"
#include "game/support/RandomHelper.h"

namespace qm {
namespace {

using Ptr = std::shared_ptr<Behavior>;
using Victim = Human::Victim;

// Values handed to setStyle for the parachutist, the bomber, the hiding robber and the waving
// person, in that order. Each is set on the finished person, after the factory call that creates
// it.
constexpr int32_t kStyleArmed = 1;
constexpr int32_t kStyleBomber = 15;
constexpr int32_t kStyleHidingRobber = 27;
constexpr int32_t kStyleWaving = 31;

int32_t opp(int32_t dir) { return Character::oppositeDir(dir); }

// Sets the duration on the object it is given and returns the same pointer, so it can wrap a
// constructor inside an initializer list. It makes no copy: applied to a behaviour that is already
// in use elsewhere, it would change the timing there too. The template keeps the concrete type,
// and conversion to the base pointer happens at the caller.
template <class B>
std::shared_ptr<B> lasting(std::shared_ptr<B> behavior, double seconds) {
    behavior->setDuration(seconds);
    return behavior;
}

// This overload sets no duration and leaves the behaviour with whatever it was created with. The
// one with seconds replaces that value.
Ptr standing(int32_t dir, float size) { return Behavior_Standing::atDirSize(dir, size); }
Ptr standing(int32_t dir, float size, double seconds) { return lasting(Behavior_Standing::atDirSize(dir, size), seconds); }
Ptr talking(int32_t dir, float size) { return Behavior_Talking::atDirSize(dir, size); }
Ptr talkingSit(int32_t dir, float size) { return Behavior_Talking_Sit::atDirSize(dir, size); }
// Takes the points before the speed, while the behaviour's own constructor wants the speed first.
// Two points and two floats sit side by side in these signatures, so exchanging from and to, or
// size and speed, compiles without complaint.
Ptr walking(int32_t dir, float size, Point from, Point to, float speed) {
    return Behavior_Walking::atDirSizeSpeedOriginDestination(dir, size, speed, from, to);
}
// Same argument order as walking, so a walk and an armed run can be exchanged in a script by
// changing the name alone.
Ptr runningBackArmed(int32_t dir, float size, Point from, Point to, float speed) {
    return Behavior_Running_Desperate_Back_AK47::atDirSizeSpeedOriginDestination(dir, size, speed, from, to);
}
// Fixes the length of the shooting step at one second, whatever number of shots is asked for.
// Callers that need another length build the behaviour themselves, as the parachutist does for his
// weapon offset.
Ptr burst(int32_t dir, float size, const Victim& victim, int32_t nShotsToKill) {
    return lasting(Behavior_Shooting_AK47::atDirSizeVictimNShotsToKill(dir, size, victim, nShotsToKill), 1.0);
}

// A back-and-forth loop: wait looking along dir, go to `to` turned the opposite
// way, wait there, then return looking along dir again.
BehaviorList patrol(Point from, Point to, int32_t dir, float speed, float size, double firstStand,
                    double secondStand) {
    // Four entries, indexed 0 to 3. The last walk ends at from, where the first stand takes place,
    // so the list can repeat without a jump in position. With dir East the person waits facing
    // East, walks out facing West, waits facing West and comes back facing East. Both legs use the
    // same speed.
    return {standing(dir, size, firstStand), walking(opp(dir), size, from, to, speed),
            standing(opp(dir), size, secondStand), walking(dir, size, to, from, speed)};
}

// Builds a death of the requested type that leaves blood on the ground. It returns the concrete
// type, which the callers here pass on directly as a death behaviour. They give the person's
// starting point as the offset.
template <class Death>
std::shared_ptr<Death> deathAt(int32_t dir, Point offset) {
    auto death = std::make_shared<Death>();
    death->initWithDirDTargetPos(dir, offset);
    death->setShouldSpillBloodGround(true);
    return death;
}

// The segments of a path; a path of one point (or none) gets one segment that goes nowhere.
template <class Segment>
BehaviorList segments(std::span<const Point> path, int32_t dir, float size, float speed) {
    // Three points give two segments, two give one, and a single point or an empty path gives an
    // empty list. Callers have to deal with the empty result: the running robber adds a segment of
    // his own, the assassin relies on the shooting step he appends in any case.
    BehaviorList list;
    // The test adds to i instead of subtracting from size(), because size() is unsigned: on an
    // empty path size() - 1 would wrap to a huge value and the loop would read past the end.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        list.push_back(Segment::atDirSizeSpeedOriginDestination(dir, size, speed, path[i], path[i + 1]));
    return list;
}

// Calling front() on an empty span is undefined, so an empty path falls back to a default Point
// here. This lets the path factories compute a position before or after they report the bad path.
Point start(std::span<const Point> path) { return path.empty() ? Point{} : path.front(); }

}  // namespace

// ---- reaction appenders ---------------------------------------------------

void Human::append_JumpingGroundToSpeedDirSize(Point to, float speed, int32_t dir, float size) {
    append_Behavior(Behavior_Jumping_Ground::atDirSizeSpeedDestination(dir, size, speed, to));
}

// The duration applies to a new behaviour created for the reaction. A seated shooting step that is
// already in the script keeps its own timing.
void Human::append_ShootingSitAtDirVictimSizeDuration(int32_t dir, const Victim& victim, float size,
                                                      double duration) {
    append_Behavior(lasting(Behavior_Shooting_Sit::atDirSizeVictim(dir, size, victim), duration));
}

void Human::append_TalkingRadioAtDirSize(int32_t dir, float size) {
    append_Behavior(Behavior_TalkingRadio::atDirSize(dir, size));
}

// Passes a null victim and zero shots to kill, so this reaction is a shot with nobody named as its
// target. Scripts that aim at someone construct Behavior_Shooting with a victim instead.
void Human::append_ShootingAtDirSize(int32_t dir, float size) {
    append_Behavior(Behavior_Shooting::atDirSizeVictimNShotsToKill(dir, size, nullptr, 0));
}

// ---- standing, then running off -------------------------------------------

std::shared_ptr<Human> Human::standing_WavingRunningDesperateFromToSpeedDirRunDirSize(Point from, Point to,
                                                                                      float speed, int32_t dir,
                                                                                      int32_t runDir, float size) {
    // Starts from the plain standing person who runs off, then changes only the style and the
    // death. The stand and the run are therefore the same as in that factory.
    auto person = standing_RunningDesperateFromToSpeedDirRunDirSize(from, to, speed, dir, runDir, size);
    person->setStyle(kStyleWaving);
    auto death = std::make_shared<Behavior_Death_Fallback_Cellphone>();
    // The death takes the standing direction dir, not runDir, so it does not follow the direction
    // of the run. Unlike the deaths made by deathAt, this one is told not to spill blood on the
    // ground.
    death->initWithDirSize(dir, size);
    death->setShouldSpillBloodGround(false);
    person->setDeathBehavior(death);
    return person;
}

std::shared_ptr<Human> Human::standing_TalkingRadioDirSize(Point pos, int32_t dir, float size) {
    auto person = standingAtDirSize(pos, dir, size);
    person->append_TalkingRadioAtDirSize(dir, size);
    return person;
}

// ---- walking to and fro ---------------------------------------------------

std::shared_ptr<Human> Human::standingWalkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
    Point from, Point to, Point to2, int32_t dir, float speed, float runSpeed, int32_t runDir, float size) {
    // The patrol waits 2 seconds at from and 3 at to. The reaction run goes to to2, a point that
    // is not part of the patrol, with a speed and direction of its own.
    auto person = withSizeAtPosBehaviorIBehavior(size, from, patrol(from, to, dir, speed, size, 2.0, 3.0), 0);
    person->append_RunningDesperateToSpeedDirSize(to2, runSpeed, runDir, size);
    return person;
}

// Differs from the factory above only in the waits, 2.5 seconds at from and 0.5 at to. The walking
// speed is the caller's speed, unscaled, so a brisker pace has to come from the argument.
std::shared_ptr<Human>
Human::standingWalkingStandingWalkingFast_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
    Point from, Point to, Point to2, int32_t dir, float speed, float runSpeed, int32_t runDir, float size) {
    auto person = withSizeAtPosBehaviorIBehavior(size, from, patrol(from, to, dir, speed, size, 2.5, 0.5), 0);
    person->append_RunningDesperateToSpeedDirSize(to2, runSpeed, runDir, size);
    return person;
}

// This is the same four-step patrol, with the first wait cut to 0.2 seconds. The person therefore
// still stands briefly, facing dir, before walking off the opposite way.
std::shared_ptr<Human> Human::walkingStandingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
    Point from, Point to, Point to2, int32_t dir, float speed, float runSpeed, int32_t runDir, float size) {
    auto person = withSizeAtPosBehaviorIBehavior(size, from, patrol(from, to, dir, speed, size, 0.2, 2.0), 0);
    person->append_RunningDesperateToSpeedDirSize(to2, runSpeed, runDir, size);
    return person;
}

// Walks out and back without a pause. As in patrol, dir is the direction of the way back: with dir
// East the first leg faces West.
// walkingForthThenBack_RunningDesperateToTo2SpeedRunSpeedDirDir2Size uses the opposite convention,
// so the two are not interchangeable with the same arguments.
std::shared_ptr<Human> Human::walkingWalking_RunningDesperateFromToTo2DirSpeedRunSpeedRunDirSize(
    Point from, Point to, Point to2, int32_t dir, float speed, float runSpeed, int32_t runDir, float size) {
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from, {walking(opp(dir), size, from, to, speed), walking(dir, size, to, from, speed)}, 0);
    person->append_RunningDesperateToSpeedDirSize(to2, runSpeed, runDir, size);
    return person;
}

std::shared_ptr<Human> Human::walkingWalkingWalking_RunningDesperateFromToTo2To3RunToDirSpeedRunSpeedRunDirSize(
    Point from, Point to, Point to2, Point to3, Point runTo, int32_t dir, float speed, float runSpeed,
    int32_t runDir, float size) {
    // Three legs, from to to, to to to2 and to2 to to3, all facing dir. No leg leads from to3 back
    // to from, so a caller who wants a closed round has to choose to3 equal to from.
    auto person = withSizeAtPosBehaviorIBehavior(size, from,
                                                 {walking(dir, size, from, to, speed), walking(dir, size, to, to2, speed),
                                                  walking(dir, size, to2, to3, speed)},
                                                 0);
    person->append_RunningDesperateToSpeedDirSize(runTo, runSpeed, runDir, size);
    return person;
}

std::shared_ptr<Human>
Human::standingWalkingStandingWalkingStandingWalking_RunningDesperateFromToTo2ToRunDirDir2SpeedRunSpeedRunDirSize(
    Point from, Point to, Point to2, Point toRun, int32_t dir, int32_t dir2, float speed, float runSpeed,
    int32_t runDir, float size) {
    // A closed round over three points, with waits of 2, 2 and 4 seconds. The second leg faces
    // dir2, and the wait after it faces the opposite of dir2, so the person turns around at to2.
    // The last leg returns to from facing dir, which matches the first stand.
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from,
        {standing(dir, size, 2), walking(opp(dir), size, from, to, speed), standing(opp(dir), size, 2),
         walking(dir2, size, to, to2, speed), standing(opp(dir2), size, 4), walking(dir, size, to2, from, speed)},
        0);
    person->append_RunningDesperateToSpeedDirSize(toRun, runSpeed, runDir, size);
    return person;
}

std::shared_ptr<Human>
Human::walkingStandingWalkingStandingWalkingStandingWalkingStandingWalking_RunningDesperateFromTo1To2To3To4To5ToRunDirRunDirDurSpeedRunSpeedSize(
    Point from, Point to1, Point to2, Point to3, Point to4, Point to5, Point toRun, int32_t dir, int32_t runDir,
    double dur, float speed, float runSpeed, float size) {
    // The array puts the starting point in front of the five targets, so one loop can pair each
    // point with the next. Six points make five legs.
    const Point stops[] = {from, to1, to2, to3, to4, to5};
    BehaviorList script;
    for (size_t i = 0; i + 1 < std::size(stops); ++i) {
        // The pause goes in front of every leg except the first, which places pauses between legs
        // only. Five legs and four pauses give nine entries, beginning and ending with a walk.
        if (i > 0) script.push_back(standing(dir, size, dur));
        script.push_back(walking(dir, size, stops[i], stops[i + 1], speed));
    }
    // The list is moved because it is not needed again; script must not be read after this line.
    auto person = withSizeAtPosBehaviorIBehavior(size, from, std::move(script), 0);
    person->append_RunningDesperateToSpeedDirSize(toRun, runSpeed, runDir, size);
    return person;
}

// Four stands of dur seconds around three legs, seven entries in all. Each stand faces the way the
// next leg goes, apart from the last one, which turns back to dir1 at to3. No reaction is appended
// here, so a caller who needs one adds it to the result.
std::shared_ptr<Human> Human::standingWalkingStandingWalkingStandingWalkingStandingTo1To2To3Dir1Dir2Dir3DurSpeedSize(
    Point pos, Point to1, Point to2, Point to3, int32_t dir1, int32_t dir2, int32_t dir3, double dur, float speed,
    float size) {
    return withSizeAtPosBehaviorIBehavior(
        size, pos,
        {standing(dir1, size, dur), walking(dir1, size, pos, to1, speed), standing(dir2, size, dur),
         walking(dir2, size, to1, to2, speed), standing(dir3, size, dur), walking(dir3, size, to2, to3, speed),
         standing(dir1, size, dur)},
        0);
}

// ---- snipers --------------------------------------------------------------

std::shared_ptr<Human> Human::standingsniperShootingsniperDirStandingTimeVictimNShotsToKillSize(
    Point pos, int32_t dir, double standingTime, const Victim& victim, int32_t nShotsToKill, float size) {
    // Index 0 with two entries covers both the timed aiming pose and the shot. standingTime is the
    // length of the pose before the shot; the shot itself gets no duration here.
    return withSizeAtPosBehaviorIBehaviorDeathBehavior(
        size, pos,
        {lasting(Behavior_Standing_Sniper::atDirSize(dir, size), standingTime),
         Behavior_Shooting_Sniper::atDirSizeVictimNShotsToKill(dir, size, victim, nShotsToKill)},
        0, std::make_shared<Behavior_Death_Sniper>());
}

// Keeps the script of the plain sniper and adds a three-step reaction: a short random wait, a
// shot, and a stand of the usual length.
std::shared_ptr<Human> Human::standingsniperShootingsniperReactShootDirStandingTimeVictimNShotsToKillSize(
    Point pos, int32_t dir, double standingTime, const Victim& victim, int32_t nShotsToKill, float size) {
    auto person = standingsniperShootingsniperDirStandingTimeVictimNShotsToKillSize(pos, dir, standingTime, victim,
                                                                                   nShotsToKill, size);
    // Drawn once per sniper: 0.5, 0.55, ... or 0.95 s before the answering shot.
    const double delay = 0.5 + RandomHelper::randomIntBetweenAnd(0, 9) / 20.0;
    // The reaction gets behaviours of its own instead of reusing those in the script. Since
    // lasting changes the object it receives, putting the short delay on the script's aiming pose
    // would shorten that pose as well.
    person->append_Behavior(lasting(Behavior_Standing_Sniper::atDirSize(dir, size), delay));
    person->append_Behavior(Behavior_Shooting_Sniper::atDirSizeVictimNShotsToKill(dir, size, victim, nShotsToKill));
    // The closing stand uses standingTime again, not the random delay, so the pose after the
    // answering shot lasts as long as the one in the script.
    person->append_Behavior(lasting(Behavior_Standing_Sniper::atDirSize(dir, size), standingTime));
    return person;
}

std::shared_ptr<Human> Human::standingMultiplayerSniperDirSizeTargetWidthTargetHeightTargetPos(
    Point pos, int32_t dir, float size, float targetWidth, float targetHeight, Point targetPos) {
    // The target's width, height and position are passed separately from size and pos, so the area
    // to hit need not match the figure as drawn. This factory call takes no death, which is why
    // the sniper death is set afterwards.
    auto person = withSizeTargetWidthTargetHeightTargetPosAtPosBehaviorIBehavior(
        size, targetWidth, targetHeight, targetPos, pos, {Behavior_Multiplayer_Standing_Sniper::atDirSize(dir, size)},
        0);
    person->setDeathBehavior(std::make_shared<Behavior_Death_Sniper>());
    return person;
}

std::shared_ptr<Human>
Human::standingWalkingWalkingStanding_RunningDesperateFromToTo2RunDestDirRunDirSpeedRunSpeedSize(
    Point from, Point to, Point to2, Point runDest, int32_t dir, int32_t runDir, float speed, float runSpeed,
    float size) {
    // The second leg runs at twice the speed: with speed 0.2 it moves at 0.4. Index 3 marks the
    // final 10-second stand, leaving the 2-second stand and both walks in front of it. Inserting
    // or removing an entry means adjusting that index.
    auto person = withSizeAtPosBehaviorIBehavior(size, from,
                                                 {standing(dir, size, 2), walking(dir, size, from, to, speed),
                                                  walking(dir, size, to, to2, 2 * speed), standing(dir, size, 10)},
                                                 3);
    person->append_RunningDesperateToSpeedDirSize(runDest, runSpeed, runDir, size);
    return person;
}

std::shared_ptr<Human>
Human::standingCellPhoneRunningDesperateBackShootingAK47RunningBackStandingDurCellDurDirCellToSpeedDirSizeVictimNShotsToKill(
    Point pos, double standingDur, double cellDur, int32_t dirCell, Point to, float speed, int32_t dir, float size,
    const Victim& victim, int32_t nShotsToKill) {
    // Built ahead of the list because the same object goes into the script and into the reaction.
    // It swaps the two points and the direction of the run out, so it starts at to and ends at
    // pos.
    Ptr runBack = runningBackArmed(opp(dir), size, to, pos, speed);
    // Index 2 marks the run out, so the stand and the phone call, which face dirCell, lie before
    // it, while run, burst and run back lie from it onwards. The run back ends at pos, where the
    // run out begins, so those three steps close on themselves.
    auto person = withSizeAtPosBehaviorIBehavior(
        size, pos,
        {standing(dirCell, size, standingDur),
         lasting(Behavior_Standing_CellPhone::atDirSize(dirCell, size), cellDur),
         runningBackArmed(dir, size, pos, to, speed), burst(dir, size, victim, nShotsToKill), runBack},
        2);
    person->append_Behavior(runBack);
    return person;
}

// ---- talking and seated ---------------------------------------------------

std::shared_ptr<Human> Human::talking_JumpingGroundFromToSpeedDirSize(Point from, Point to, float speed, int32_t dir,
                                                                      float size) {
    // The jump reuses the talking direction dir. Where talk and jump need different directions,
    // the afraid and irritated talkers take a separate jumpDir.
    auto person = talkingAtPosDirSize(from, dir, size);
    person->append_JumpingGroundToSpeedDirSize(to, speed, dir, size);
    return person;
}

std::shared_ptr<Human> Human::talking_RunningDesperateFromToSpeedDirRunDirSize(Point from, Point to, float speed,
                                                                               int32_t dir, int32_t runDir,
                                                                               float size) {
    auto person = talkingAtPosDirSize(from, dir, size);
    person->append_RunningDesperateToSpeedDirSize(to, speed, runDir, size);
    return person;
}

// The reaction has two steps, and their order comes from the order of the calls: the inner factory
// appends the run first, then the jump is appended here. The jump has its own destination, speed
// and direction.
std::shared_ptr<Human> Human::talking_RunningDesperateThenJumpingGroundFromToToSpeedJumpSpeedDirRunDirJumpDirSize(
    Point from, Point to, Point jumpTo, float speed, float jumpSpeed, int32_t dir, int32_t runDir, int32_t jumpDir,
    float size) {
    auto person = talking_RunningDesperateFromToSpeedDirRunDirSize(from, to, speed, dir, runDir, size);
    person->append_JumpingGroundToSpeedDirSize(jumpTo, jumpSpeed, jumpDir, size);
    // Reaction entry 0 is the run and entry 1 the jump, so the loop index leaves the run out of
    // the repeated part. Appending something in front of the jump would require a new index.
    person->setReactionBehaviorLoopIndex(1);
    return person;
}

// Index 1 marks the shooting, with the talk of dur seconds in front of it. The shooting gets no
// duration here, in contrast to the one used in the reaction below.
std::shared_ptr<Human> Human::talkingSitShootingSitAtPosDirDurVictimSize(Point pos, int32_t dir, double dur,
                                                                         const Victim& victim, float size) {
    return withSizeAtPosBehaviorIBehavior(
        size, pos, {lasting(talkingSit(dir, size), dur), Behavior_Shooting_Sit::atDirSizeVictim(dir, size, victim)}, 1);
}

std::shared_ptr<Human>
Human::talkingSitShootingSitAtPos_ShootingSitThenJumpingGroundDirDurVictimShootDurJumpDestJumpSpeedSize(
    Point pos, int32_t dir, double dur, const Victim& victim, double shootDur, Point jumpDest, float jumpSpeed,
    float size) {
    // The script is taken over unchanged. The reaction then shoots for shootDur seconds at the
    // same victim and jumps to jumpDest, facing dir throughout.
    auto person = talkingSitShootingSitAtPosDirDurVictimSize(pos, dir, dur, victim, size);
    person->append_ShootingSitAtDirVictimSizeDuration(dir, victim, size, shootDur);
    person->append_JumpingGroundToSpeedDirSize(jumpDest, jumpSpeed, dir, size);
    // Counts within the reaction, not the script: 0 is the timed shooting and 1 the jump.
    person->setReactionBehaviorLoopIndex(1);
    return person;
}

// Both entries are timed, dur for the talk and dur2 for the laugh, and index 0 takes in both. With
// dur 3 and dur2 1, one pass lasts 4 seconds.
std::shared_ptr<Human> Human::talkingSitLaughingSitAtPosDirDurDur2Size(Point pos, int32_t dir, double dur,
                                                                       double dur2, float size) {
    return withSizeAtPosBehaviorIBehavior(
        size, pos,
        {lasting(talkingSit(dir, size), dur), lasting(Behavior_Laughing_Sit::atDirSize(dir, size), dur2)}, 0);
}

std::shared_ptr<Human> Human::talkingSitLaughingSit_TalkingRadioDirDurDur2Size(Point pos, int32_t dir, double dur,
                                                                               double dur2, float size) {
    auto person = talkingSitLaughingSitAtPosDirDurDur2Size(pos, dir, dur, dur2, size);
    person->append_TalkingRadioAtDirSize(dir, size);
    return person;
}

std::shared_ptr<Human> Human::talkingSit_JumpingGroundFromDestDirSpeedSize(Point from, Point dest, int32_t dir,
                                                                           float speed, float size) {
    // The person is placed at from and the jump receives only its destination, dest. Talk and jump
    // share dir and size.
    auto person = talkingSitAtPosDirSize(from, dir, size);
    person->append_JumpingGroundToSpeedDirSize(dest, speed, dir, size);
    return person;
}

// ---- walking and shooting -------------------------------------------------

std::shared_ptr<Human> Human::walkingForthThenBack_RunningDesperateToTo2SpeedRunSpeedDirDir2Size(
    Point from, Point to, Point to2, float speed, float runSpeed, int32_t dir, int32_t dir2, float size) {
    // Here dir is the direction of the way out and its opposite that of the way back, the reverse
    // of patrol. The reaction run uses dir2, which is independent of both.
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from, {walking(dir, size, from, to, speed), walking(opp(dir), size, to, from, speed)}, 0);
    person->append_RunningDesperateToSpeedDirSize(to2, runSpeed, dir2, size);
    return person;
}

// Each moving or shooting step has its own direction: dir for the first leg, dir2 for the second,
// shootDir for the shot. The pause between the legs faces West whatever those three are.
std::shared_ptr<Human> Human::walkingForthStandingThenBackThenShootingFromToTo2SpeedDirDir2ShootDirWaitVictimSize(
    Point from, Point to, Point to2, float speed, int32_t dir, int32_t dir2, int32_t shootDir, double wait,
    const Victim& victim, float size) {
    return withSizeAtPosBehaviorIBehavior(
        size, from,
        {walking(dir, size, from, to, speed), standing(Behavior::West, size, wait), walking(dir2, size, to, to2, speed),
         Behavior_Shooting::atDirSizeVictimNShotsToKill(shootDir, size, victim, 0)},
        1);
}

std::shared_ptr<Human>
Human::standingWalkingBackShootingFromRunningDesperate_RunningDesperateToRunDestSpeedRunSpeedDirRunDirShootDirVictimNShotsToKillSizeTalkTimeShootTime(
    Point pos, Point to, Point runDest, float speed, float runSpeed, int32_t dir, int32_t runDir, int32_t shootDir,
    const Victim& victim, int32_t nShotsToKill, float size, double talkTime, double shootTime) {
    // One run object serves as the last step of the script and as the reaction. It starts at to,
    // the point where the walk ends and the shooting takes place.
    Ptr run = Behavior_Running_Desperate_Back::atDirSizeSpeedOriginDestination(runDir, size, runSpeed, to, runDest);
    // The opening step is a plain stand that lasts talkTime, facing dir, and the walk that follows
    // faces the other way. Index 1 marks that walk, so the stand lies before it.
    auto person = withSizeAtPosBehaviorIBehavior(
        size, pos,
        {standing(dir, size, talkTime), walking(opp(dir), size, pos, to, speed),
         lasting(Behavior_Shooting::atDirSizeVictimNShotsToKill(shootDir, size, victim, nShotsToKill), shootTime),
         run},
        1);
    person->append_Behavior(run);
    return person;
}

// A walk, one second of shooting with one shot to kill, and a run back to from at three times the
// walking speed: speed 0.25 gives a run at 0.75. The run faces the opposite of dir because it
// retraces the walk.
std::shared_ptr<Human> Human::walkingThenShootingFromToSpeedDirShootDirVictimSize(Point from, Point to, float speed,
                                                                                  int32_t dir, int32_t shootDir,
                                                                                  const Victim& victim, float size) {
    return withSizeAtPosBehaviorIBehavior(
        size, from,
        {walking(dir, size, from, to, speed),
         lasting(Behavior_Shooting::atDirSizeVictimNShotsToKill(shootDir, size, victim, 1), 1.0),
         Behavior_Running_Desperate_Back::atDirSizeSpeedOriginDestination(opp(dir), size, 3 * speed, to, from)},
        1);
}

// The reaction run goes to runTo with its own speed and direction; the walk between from and to is
// left as walkingFromToSpeedDirSize makes it.
std::shared_ptr<Human> Human::walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
    Point from, Point to, Point runTo, float speed, float runSpeed, int32_t dir, int32_t runDir, float size) {
    auto person = walkingFromToSpeedDirSize(from, to, speed, dir, size);
    person->append_RunningDesperateToSpeedDirSize(runTo, runSpeed, runDir, size);
    return person;
}

std::shared_ptr<Human> Human::walkingStanding_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize(
    Point from, Point to, Point runTo, float speed, float runSpeed, int32_t dir, int32_t runDir, float size) {
    // The stand after the walk keeps the direction dir and gets no duration here, unlike the timed
    // stands in the patrols.
    auto person =
        withSizeAtPosBehaviorIBehavior(size, from, {walking(dir, size, from, to, speed), standing(dir, size)}, 0);
    person->append_RunningDesperateToSpeedDirSize(runTo, runSpeed, runDir, size);
    return person;
}

// Shorthand for the case where the person pauses facing the way he walked in: dir is passed a
// second time as the standing direction. The direction arguments are plain integers in a row, so
// their order in this call has to follow the longer signature exactly.
std::shared_ptr<Human> Human::walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2RunDirSize(
    Point from, Point to, double dur, Point to2, Point runTo, float speed, float runSpeed, int32_t dir, int32_t dir2,
    int32_t runDir, float size) {
    return walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2DirStandingRunDirSize(
        from, to, dur, to2, runTo, speed, runSpeed, dir, dir2, dir, runDir, size);
}

std::shared_ptr<Human>
Human::walkingStandingWalking_RunningDesperateFromToDurTo2RunToSpeedRunSpeedDirDir2DirStandingRunDirSize(
    Point from, Point to, double dur, Point to2, Point runTo, float speed, float runSpeed, int32_t dir, int32_t dir2,
    int32_t dirStanding, int32_t runDir, float size) {
    // The pause of dur seconds splits two legs that may face different ways, and dirStanding lets
    // the person look in a third direction meanwhile. Nothing walks from to2 back to from.
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from,
        {walking(dir, size, from, to, speed), standing(dirStanding, size, dur), walking(dir2, size, to, to2, speed)},
        0);
    person->append_RunningDesperateToSpeedDirSize(runTo, runSpeed, runDir, size);
    return person;
}

// ---- patrols --------------------------------------------------------------

std::shared_ptr<Human> Human::patrolling_TalkingRadioDestSpeedDirDurationSize(Point pos, Point dest, float speed,
                                                                              int32_t dir, double duration,
                                                                              float size) {
    // Uses one duration for both ends of the patrol. As patrol defines it, the person first looks
    // along dir and then walks to dest facing the opposite way.
    auto person =
        withSizeAtPosBehaviorIBehavior(size, pos, patrol(pos, dest, dir, speed, size, duration, duration), 0);
    // The radio pose faces East regardless of dir; the other two radio patrols do the same,
    // whereas talkingSitLaughingSit_TalkingRadioDirDurDur2Size keeps the person's own direction.
    person->append_TalkingRadioAtDirSize(Behavior::East, size);
    return person;
}

// Walks to dest facing dir, talks there for talkDur seconds, then goes on to dest2 facing the
// opposite way. Index 4 marks the final stand, which gets no duration here. The four steps in
// front of it include the two timed ones, standDur and talkDur.
std::shared_ptr<Human> Human::standingWalkingTalkingWalkingStanding_TalkingRadioDestDest2SpeedDirStandDurTalkDurSize(
    Point pos, Point dest, Point dest2, float speed, int32_t dir, double standDur, double talkDur, float size) {
    auto person = withSizeAtPosBehaviorIBehavior(
        size, pos,
        {standing(dir, size, standDur), walking(dir, size, pos, dest, speed), lasting(talking(dir, size), talkDur),
         walking(opp(dir), size, dest, dest2, speed), standing(opp(dir), size)},
        4);
    person->append_TalkingRadioAtDirSize(Behavior::East, size);
    return person;
}

// Has the same route, order and index as the factory above. The only difference is at dest, where
// the person stands silently for talkDur seconds instead of talking.
std::shared_ptr<Human>
Human::standingWalkingStandingWalkingStanding_TalkingRadioDestDest2SpeedDirStandDurTalkDurSize(
    Point pos, Point dest, Point dest2, float speed, int32_t dir, double standDur, double talkDur, float size) {
    auto person = withSizeAtPosBehaviorIBehavior(
        size, pos,
        {standing(dir, size, standDur), walking(dir, size, pos, dest, speed), standing(dir, size, talkDur),
         walking(opp(dir), size, dest, dest2, speed), standing(opp(dir), size)},
        4);
    person->append_TalkingRadioAtDirSize(Behavior::East, size);
    return person;
}

// ---- single poses ---------------------------------------------------------

std::shared_ptr<Human> Human::standing_CellPhoneDirSize(Point pos, int32_t dir, float size) {
    // The death is created with its defaults and is given no direction or size here, unlike the
    // waving person, who uses the same death type.
    return withSizeAtPosBehaviorIBehaviorDeathBehavior(size, pos, {Behavior_Standing_CellPhone::atDirSize(dir, size)},
                                                       0, std::make_shared<Behavior_Death_Fallback_Cellphone>());
}

std::shared_ptr<Human> Human::robber_hidingDirSize(Point pos, int32_t dir, float size) {
    auto death = std::make_shared<Behavior_Death_Fallback_Cellphone>();
    // The robber falls facing away from the way he stands. This is a two-way choice, not a general
    // reversal: West gives East, and any other dir gives West.
    death->setDir(dir == Behavior::West ? Behavior::East : Behavior::West);
    auto person = withSizeAtPosBehaviorIBehaviorDeathBehavior(
        size, pos, {Behavior_Standing_CellPhone::atDirSize(dir, size)}, 0, std::move(death));
    person->setStyle(kStyleHidingRobber);
    return person;
}

std::shared_ptr<Human> Human::talkingSitAtPosDirSize(Point pos, int32_t dir, float size) {
    return withSizeAtPosBehaviorIBehavior(size, pos, {talkingSit(dir, size)}, 0);
}

// Only reorders arguments for the factory below, which expects the direction before the jump
// destination. The run direction here becomes the jump direction there.
std::shared_ptr<Human> Human::talkingIrritated_JumpingGroundDestDirRunDirSpeedSizeVictim(Point pos, Point dest,
                                                                                         int32_t dir, int32_t runDir,
                                                                                         float speed, float size,
                                                                                         const Victim& victim) {
    return talkingIrritated_JumpingGroundDirJumpDestJumpDirJumpSpeedSizeVictim(pos, dir, dest, runDir, speed, size,
                                                                               victim);
}

std::shared_ptr<Human> Human::talkingIrritated_JumpingGroundDirJumpDestJumpDirJumpSpeedSizeVictim(
    Point pos, int32_t dir, Point jumpDest, int32_t jumpDir, float jumpSpeed, float size, const Victim& victim) {
    // The victim goes to the talking behaviour, not to the jump. The death that matches this pose
    // is supplied at creation, so no later call has to replace it.
    auto person = withSizeAtPosBehaviorIBehaviorDeathBehavior(
        size, pos, {Behavior_Talking_Irritated::atDirSizeVictim(dir, size, victim)}, 0,
        std::make_shared<Behavior_Death_Knees_Irritated>());
    person->append_JumpingGroundToSpeedDirSize(jumpDest, jumpSpeed, jumpDir, size);
    return person;
}

std::shared_ptr<Human> Human::talkingAfraid_JumpingGroundDirJumpDestJumpDirJumpSpeedSize(Point pos, int32_t dir,
                                                                                         Point jumpDest,
                                                                                         int32_t jumpDir,
                                                                                         float jumpSpeed, float size) {
    // Follows the irritated talker step by step, with its own pose and death but without a victim.
    auto person = withSizeAtPosBehaviorIBehaviorDeathBehavior(size, pos,
                                                              {Behavior_Talking_Afraid::atDirSize(dir, size)}, 0,
                                                              std::make_shared<Behavior_Death_Fallback_Afraid>());
    person->append_JumpingGroundToSpeedDirSize(jumpDest, jumpSpeed, jumpDir, size);
    return person;
}

// ---- on the move ----------------------------------------------------------

std::shared_ptr<Human> Human::walkingFromToSpeedDirSize(Point from, Point to, float speed, int32_t dir, float size) {
    // The basic walker, also used by walking_RunningDesperateFromToToSpeedRunSpeedDirRunDirSize.
    // The starting point is given twice, once as the person's position and once as the origin of
    // the walk, and the two should stay equal.
    return withSizeAtPosBehaviorIBehavior(size, from, {walking(dir, size, from, to, speed)}, 0);
}

std::shared_ptr<Human> Human::sittingFromOnCarToSpeedDirSize(Point from, Point to, float speed, int32_t dir,
                                                             float size) {
    // The behaviour is created empty and becomes usable through the init call, so that call must
    // come before the person receives it. The ride from from to to is the whole script.
    auto car = std::make_shared<Behavior_Sitting_Car>();
    car->initWithDirSizeSpeedOriginDestination(dir, size, speed, from, to);
    return withSizeAtPosBehaviorIBehavior(size, from, {car}, 0);
}

std::shared_ptr<Human> Human::runningDesperateForthFromToSpeedDirSize(Point from, Point to, float speed,
                                                                      int32_t dir, float size) {
    return withSizeAtPosBehaviorIBehavior(
        size, from, {Behavior_Running_Desperate_Forth::atDirSizeSpeedOriginDestination(dir, size, speed, from, to)},
        0);
}

std::shared_ptr<Human> Human::runningDesperateArmedFromToSpeedDirSize(Point from, Point to, float speed, int32_t dir,
                                                                      float size) {
    Ptr run = runningBackArmed(dir, size, from, to, speed);
    auto person = withSizeAtPosBehaviorIBehavior(size, from, {run}, 2);
    person->append_Behavior(run);
    return person;
}

std::shared_ptr<Human> Human::runningDesperateForthFrom_runningDesperateBackToRunBackToSpeedRunBackSpeedDirSize(
    Point from, Point to, Point runBackTo, float speed, float runBackSpeed, int32_t dir, float size) {
    // The script holds only the run between from and to; the way back exists solely as the
    // reaction.
    auto person = runningDesperateForthFromToSpeedDirSize(from, to, speed, dir, size);
    // This run is given a destination but no origin, because the person may be anywhere between
    // from and to when the reaction begins. It faces the opposite of dir, with its own speed.
    person->append_Behavior(
        Behavior_Running_Desperate_Back::atDirSizeSpeedDestination(opp(dir), size, runBackSpeed, runBackTo));
    return person;
}

std::shared_ptr<Human> Human::runningDesperateBackFrom_runningDesperateBackToRunBackToSpeedRunBackSpeedDirSize(
    Point from, Point to, Point runBackTo, float speed, float runBackSpeed, int32_t dir, float size) {
    // Differs from the forth variant above in the first run, which uses the same kind of running
    // behaviour as the reaction. The reaction again turns around and heads for runBackTo without a
    // fixed origin.
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from, {Behavior_Running_Desperate_Back::atDirSizeSpeedOriginDestination(dir, size, speed, from, to)},
        0);
    person->append_Behavior(
        Behavior_Running_Desperate_Back::atDirSizeSpeedDestination(opp(dir), size, runBackSpeed, runBackTo));
    return person;
}

std::shared_ptr<Human> Human::jogging_runningDesperateBackToRunBackToSpeedRunBackSpeedDirSize(
    Point from, Point to, Point runBackTo, float speed, float runBackSpeed, int32_t dir, float size) {
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from, {Behavior_Jogging::atDirSizeSpeedOriginDestination(dir, size, speed, from, to)}, 0);
    // The jogger turns around when he reacts: opp(dir) fits a runBackTo that lies behind him. The
    // next factory keeps his direction instead.
    person->append_Behavior(
        Behavior_Running_Desperate_Back::atDirSizeSpeedDestination(opp(dir), size, runBackSpeed, runBackTo));
    return person;
}

std::shared_ptr<Human> Human::jogging_runningDesperateToRunBackToSpeedRunBackSpeedDirSize(
    Point from, Point to, Point runBackTo, float speed, float runBackSpeed, int32_t dir, float size) {
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from, {Behavior_Jogging::atDirSizeSpeedOriginDestination(dir, size, speed, from, to)}, 0);
    // Passes dir unchanged, so the jogger speeds up in the direction he was already facing.
    // runBackTo therefore has to lie ahead of him, or he would run with his back to the goal.
    person->append_RunningDesperateToSpeedDirSize(runBackTo, runBackSpeed, dir, size);
    return person;
}

std::shared_ptr<Human> Human::runningDesperateBackShootingAK47RunningBackToSpeedDirSizeVictimNShotsToKill(
    Point from, Point to, float speed, int32_t dir, float size, const Victim& victim, int32_t nShotsToKill) {
    // The way back mirrors the way out, with points and direction swapped and the speed kept. It
    // goes into both the script and the reaction as one object, so a change made to it in one
    // place shows in the other.
    Ptr runBack = runningBackArmed(opp(dir), size, to, from, speed);
    // Index 2 marks the run back, the last of three steps, which puts the run out and the
    // one-second burst in front of it.
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from, {runningBackArmed(dir, size, from, to, speed), burst(dir, size, victim, nShotsToKill), runBack},
        2);
    person->append_Behavior(runBack);
    return person;
}

std::shared_ptr<Human> Human::walkingShootingAK47RunningBackToSpeedDirSizeVictimNShotsToKill(
    Point from, Point to, float speed, int32_t dir, float size, const Victim& victim, int32_t nShotsToKill) {
    // The return is an ordinary walk at the same speed as the way out, not a run. It is shared
    // between script and reaction like the run back in the factory above.
    Ptr walkBack = walking(opp(dir), size, to, from, speed);
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from, {walking(dir, size, from, to, speed), burst(dir, size, victim, nShotsToKill), walkBack}, 2);
    person->append_Behavior(walkBack);
    return person;
}

// The middle step is the irritated talking behaviour aimed at the victim, not one of the shooting
// behaviours. Afterwards the person stands at to, facing the opposite of dir.
std::shared_ptr<Human> Human::walkingShootingStandingToSpeedDirSizeVictim(Point from, Point to, float speed,
                                                                          int32_t dir, float size,
                                                                          const Victim& victim) {
    // Gets no duration and is used twice: at index 2, as the end of the script, and as the whole
    // reaction.
    Ptr stand = standing(opp(dir), size);
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from,
        {walking(dir, size, from, to, speed), Behavior_Talking_Irritated::atDirSizeVictimSkipA(dir, size, victim, true),
         stand},
        2);
    person->append_Behavior(stand);
    return person;
}

// Here from only places the person; the run is told its destination but not its origin, in
// contrast to the other scripted runs.
std::shared_ptr<Human> Human::runningDesperateBackFromToSpeedDirSize(Point from, Point to, float speed, int32_t dir,
                                                                     float size) {
    return withSizeAtPosBehaviorIBehavior(
        size, from, {Behavior_Running_Desperate_Back::atDirSizeSpeedDestination(dir, size, speed, to)}, 0);
}

// A person at the origin with size 1, for places that need a Human object but no particular
// behaviour from this file.
std::shared_ptr<Human> Human::placeHolder() { return placeHolderAt<Human>({0, 0}, 1.0f); }

// ---- special people -------------------------------------------------------

std::shared_ptr<Human> Human::parashooterFromToSpeedDirSizeVictimAtDirAndRunTo(Point from, Point To, float speed,
                                                                               int32_t dir, float size,
                                                                               const Victim& victim, int32_t atDir,
                                                                               Point AndRunTo) {
    // Where the rifle is drawn after landing, by the way he lands; other facings draw it at the anchor.
    Point weapon;
    // The offsets grow with the figure. With size 2, landing West draws the rifle at (0.94, -0.9)
    // and landing East at (-0.2, -0.9). Both sides use the same height and differ only in x.
    if (atDir == Behavior::West) weapon = {0.47f * size, -0.45f * size};
    if (atDir == Behavior::East) weapon = {-0.1f * size, -0.45f * size};
    // The descent goes from from to To facing dir; after the landing the direction is atDir, and
    // the escape faces the opposite of atDir. Shot and escape receive the same weapon offset, so
    // both steps draw the rifle from one reference. The escape moves at 1.5 times the speed: 0.4
    // becomes 0.6. It starts at To, where the descent ended.
    auto person = withSizeAtPosBehaviorIBehavior(
        size, from,
        {Behavior_Parashooter_Holding::atDirSizeSpeedOriginDestination(dir, size, speed, from, To),
         Behavior_Parashooter_Landing::atDirSizeDyingAtDir(dir, size, atDir),
         lasting(Behavior_Shooting_AK47::atDirSizeVictimNShotsToKillWithOffset(atDir, size, victim, 2, weapon), 1.0),
         Behavior_Running_Desperate_Back_AK47::atDirSizeSpeedOriginDestinationWithOffset(opp(atDir), size, 1.5f * speed,
                                                                                         To, AndRunTo, weapon)},
        0);
    person->setStyle(kStyleArmed);
    auto death = std::make_shared<Behavior_Death_Parashooter>();
    // The death repeats the direction, speed and route of the descent, from from to To, and not
    // those of the later escape. Its last two values are the fade-out delay and duration, one
    // second each.
    death->initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(dir, size, speed, from, To, 1.0, 1.0);
    person->setDeathBehavior(death);
    return person;
}

// The person stays in one place: all three jumps take at as their origin, and the second point has
// no influence on the result.
std::shared_ptr<Human> Human::trampolineAtToSpeedDirSize(Point at, Point, float speed, int32_t dir, float size) {
    auto person = withSizeAtPosBehaviorIBehavior(size, at,
                                                 {Behavior_Trampulim_AcrobaciaB::atDirSizeSpeedOrigin(dir, size, speed, at),
                                                  Behavior_Trampulim_Jump::atDirSizeSpeedOrigin(dir, size, speed, at),
                                                  Behavior_Trampulim_AcrobaciaA::atDirSizeSpeedOrigin(dir, size, speed, at)},
                                                 0);
    person->setStyle(0);
    auto death = std::make_shared<Behavior_Death_Trampulim>();
    // Origin and destination are both at, so the death has no distance to cover either. The
    // fade-out waits 1 second and lasts 10, against 1 and 1 for the parachutist.
    death->initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(dir, size, speed, at, at, 1.0, 10.0);
    person->setDeathBehavior(death);
    return person;
}

std::shared_ptr<Human> Human::robberRunningAtToSpeedDirSize(Point from, Point To, float speed, int32_t dir,
                                                            float size) {
    // Two points give exactly one segment, so this call never reaches the fallback for short
    // paths. The array is local, which is enough because the callee reads the path while it builds
    // the person and does not store the span.
    const Point path[] = {from, To};
    return robberRunningPathPathVertsSpeedDirSize(path, speed, dir, size);
}

std::shared_ptr<Human> Human::robberRunningPathPathVertsSpeedDirSize(std::span<const Point> path, float speed,
                                                                     int32_t dir, float size) {
    BehaviorList script = segments<Behavior_Running_Robber>(path, dir, size, speed);
    // Covers both an empty path and a path of one point. The error is logged, and the robber is
    // still created, so the caller gets a valid pointer in either case.
    if (script.empty()) {
        QM_LOG_ERROR("a running robber needs a path of two points or more, got %zu", path.size());
        // Origin and destination are the same point, so the robber runs on the spot: at the only
        // point of the path, or at the default point if there is none. Without this entry the
        // person would be created with an empty script.
        script.push_back(Behavior_Running_Robber::atDirSizeSpeedOriginDestination(dir, size, speed, start(path),
                                                                                  start(path)));
    }
    // start(path) supplies the person's position, and the same point goes to the death, so the two
    // agree even for an empty path.
    return withSizeAtPosBehaviorIBehaviorDeathBehavior(size, start(path), std::move(script), 0,
                                                       deathAt<Behavior_Death_Fallback_RobberRunning>(dir, start(path)));
}

std::shared_ptr<Human> Human::assassinWalkingPathPathVertsSpeedDirSizeVictim(std::span<const Point> path, float speed,
                                                                             int32_t dir, float size,
                                                                             const Victim& victim) {
    // Only an empty path is an error here. One point is enough, because the assassin then has no
    // walk and simply shoots from that point; two or more make him walk first.
    if (path.empty()) QM_LOG_ERROR("an assassin needs a path of one point or more; he shoots from (0, 0)");
    BehaviorList script = segments<Behavior_Walking_Assassin>(path, dir, size, speed);
    // The emptiness test is needed because back() on an empty span is undefined. The shooting
    // position is the end of the walk, while the person and his death start from the first point.
    const Point last = path.empty() ? Point{} : path.back();
    // Giving the same point as origin and destination keeps him still while he shoots, although
    // the behaviour also takes a speed. The victim is set separately, before the behaviour joins
    // the script.
    auto shooting = Behavior_Assassin_Shooting::atDirSizeSpeedOriginDestination(dir, size, speed, last, last);
    shooting->setVictim(victim);
    script.push_back(shooting);
    return withSizeAtPosBehaviorIBehaviorDeathBehavior(size, start(path), std::move(script), 0,
                                                       deathAt<Behavior_Death_Fallback_Assassin>(dir, start(path)));
}

std::shared_ptr<Human> Human::bombermanAtToSpeedDirSize(Point from, Point To, float speed, int32_t dir, float size) {
    auto explosion = std::make_shared<Behavior_Bomberman_Exploding>();
    // Halfway between the two ends: from (0, 0) to (2, 1) gives (1, 0.5).
    const Point middle{(from.x + To.x) / 2, (from.y + To.y) / 2};
    // The explosion gets the middle as its origin and from as its destination, not the end of the
    // walk. The last two values are a fade-out delay of 0.5 seconds and a duration of 0.7.
    explosion->initWithDirSizeSpeedOriginDestinationFadeOutDelayDuration(dir, size, speed, middle, from, 0.5, 0.7);
    auto person = withSizeAtPosBehaviorIBehaviorDeathBehavior(size, from, {walking(dir, size, from, To, speed), explosion},
                                                              0, deathAt<Behavior_Death>(dir, from));
    person->setStyle(kStyleBomber);
    // The same explosion object ends the script and forms the reaction, so the bomber blows up
    // with identical settings whether he finishes his walk or is interrupted.
    person->append_Behavior(explosion);
    return person;
}

}  // namespace qm
