/*
 * Builds the wave tables and texts of the four shorter Army missions. A mission's constructor
 * calls its static makeSchedule, which passes a list of waves and its own values through
 * makeDefence and hands the finished DefenceSchedule to WaveDefenceMission, the class that turns
 * it into walking intruders. Within a table the slots run on without a gap: a row's first slot
 * plus its member count is the next row's first slot, and the last row ends at N. No state is kept
 * here, so a schedule can be made again at will.
 */
#include "game/missions/defence/Level_BriefingTeste.h"

#include "game/records/RecordsManager.h"

namespace qm {
namespace {

using S = WaveSide;

}  // namespace

// The limit is inclusive, as in checkAchievement, which tests nShots_ <= shotLimit: with 40 the
// fortieth shot still earns the reward.
static std::string limitText(int limit) { return "Kill them with no more than " + std::to_string(limit) + " shots."; }

// Copies the values into a schedule and derives the rest: n = 30, limit = 40 and paid = 1000 give
// "30 invaders", a text with 40 shots and a free reward of 2000. The waves are not checked against
// n here. newIntruder refuses a slot outside 0 to n - 1, and buildWaves logs a slot that no wave
// filled. Fields not set here, such as drawWindow, the ramp values and lateShift, stay as
// DefenceSchedule starts them.
DefenceSchedule makeDefence(int n, bool night, bool firstForm, std::vector<DefenceWave> waves, int limit,
                            StoryRecordKey key, const char* eventWord, const char* name, const char* intel, int paid,
                            bool (*flag)(const RecordsManager&), void (*clear)(RecordsManager&)) {
    DefenceSchedule s;
    s.n = n;
    s.night = night;
    s.firstForm = firstForm;
    s.waves = std::move(waves);
    s.shotLimit = limit;
    s.info.key = key;
    s.info.eventWord = eventWord;
    s.info.texts.missionName = name;
    s.info.texts.targetName = std::to_string(n) + " invaders";
    s.info.texts.intel = intel;
    s.info.texts.achievement = limitText(limit);
    s.info.rewardPaid = paid;
    s.info.rewardFree = 2 * paid;
    s.newFlag = flag;
    s.clearNewFlag = clear;
    return s;
}

// A row reads side, first slot, step, velocity, members. {LeftTop, 10, 12, 0.09, 3} fills slots 10
// to 12 and, in a fresh attempt, starts 0.2 * 12 = 2.4 further out. The slot bounds and velocities
// of this table are repeated in waveDelay, so a change to either must be made in both.
DefenceSchedule Level_BriefingTeste::makeSchedule() {
    return makeDefence(30, false, true,
                    {{S::LeftTop, 0, 1, 0.07f, 4},
                     {S::RightMiddle, 4, 5, 0.07f, 3},
                     {S::LeftMiddle, 7, 8, 0.07f, 3},
                     {S::LeftTop, 10, 12, 0.09f, 3},
                     {S::LeftMiddle, 13, 15, 0.09f, 2},
                     {S::RightMiddle, 15, 17, 0.09f, 4},
                     {S::LeftTop, 19, 22, 0.11f, 3},
                     {S::LeftMiddle, 22, 25, 0.11f, 3},
                     {S::RightMiddle, 25, 26, 0.11f, 2},
                     {S::LeftMiddle, 27, 33, 0.13f, 3}},
                    40, QM_STORY_RECORD_KEY(briefingTeste), "BriefingTeste", "We want you!",
                    "The Army needs your skills to protect our territory against dozens of invaders who prepared an "
                    "attack for today.",
                    1000, QM_NEW_FLAG(6));
}

// The step, not the slot, sets the spacing. Slots 23 to 25 come at step 23 and slots 26 to 28 at
// step 30, which leaves a gap of 1.4 before the faster group at 0.14.
DefenceSchedule Level_BriefingTeste2::makeSchedule() {
    return makeDefence(40, true, false,
                    {{S::RightTop, 0, 1, 0.075f, 3},
                     {S::RightMiddle, 3, 4, 0.075f, 4},
                     {S::LeftTop, 7, 8, 0.075f, 3},
                     {S::LeftMiddle, 10, 15, 0.105f, 3},
                     {S::RightMiddle, 13, 18, 0.105f, 2},
                     {S::LeftTop, 15, 19, 0.105f, 3},
                     {S::LeftTop, 18, 20, 0.105f, 2},
                     {S::RightTop, 20, 22, 0.105f, 3},
                     {S::RightTop, 23, 23, 0.105f, 3},
                     {S::RightMiddle, 26, 30, 0.14f, 3},
                     {S::LeftTop, 29, 31, 0.14f, 3},
                     {S::LeftTop, 32, 32, 0.14f, 2},
                     {S::LeftMiddle, 34, 34, 0.14f, 4},
                     {S::LeftMiddle, 38, 35, 0.14f, 2}},
                    50, QM_STORY_RECORD_KEY(briefingTeste2), "BriefingTeste2", "We want you again!",
                    "Now the Army must be prepared for a huge attack in the dark. With our night vision we must find "
                    "and eliminate all the enemies.",
                    1800, QM_NEW_FLAG(8));
}

// Rows one step apart on the same side make one long column: slots 10 to 12 and 13 to 15 take the
// RightTop path only 0.2 apart.
DefenceSchedule Level_BriefingTeste3::makeSchedule() {
    return makeDefence(50, false, false,
                    {{S::LeftTop, 0, 1, 0.08f, 3},
                     {S::RightMiddle, 3, 4, 0.08f, 4},
                     {S::RightBottom, 7, 8, 0.08f, 3},
                     {S::RightTop, 10, 11, 0.08f, 3},
                     {S::RightTop, 13, 12, 0.08f, 3},
                     {S::LeftMiddle, 16, 19, 0.1f, 3},
                     {S::RightBottom, 19, 21, 0.1f, 4},
                     {S::RightMiddle, 23, 24, 0.1f, 3},
                     {S::LeftTop, 26, 27, 0.1f, 3},
                     {S::LeftTop, 29, 28, 0.1f, 2},
                     {S::RightMiddle, 31, 35, 0.12f, 3},
                     {S::RightBottom, 34, 37, 0.12f, 4},
                     {S::RightTop, 38, 38, 0.12f, 3},
                     {S::LeftMiddle, 41, 40, 0.14f, 4},
                     {S::RightBottom, 45, 43, 0.14f, 3},
                     {S::RightBottom, 48, 44, 0.14f, 2}},
                    60, QM_STORY_RECORD_KEY(briefingTeste3), "BriefingTeste3", "Army calling...",
                    "Our enemies are getting stronger. The Army called you again in order to protect our borders and "
                    "guarantee our safety.",
                    2700, QM_NEW_FLAG(10));
}

// The steps rise more slowly than the slots, so the crowd thickens: slot 56 comes at step 42. The
// limit of 70 leaves ten shots to spare when each of the 60 kills takes one.
DefenceSchedule Level_BriefingTeste4::makeSchedule() {
    return makeDefence(60, true, false,
                    {{S::LeftMiddle, 0, 1, 0.09f, 3},    {S::RightBottom, 3, 4, 0.09f, 3},
                     {S::RightTop, 6, 7, 0.09f, 4},      {S::RightMiddle, 10, 11, 0.09f, 2},
                     {S::LeftTop, 12, 13, 0.09f, 4},     {S::LeftTop, 16, 14, 0.09f, 2},
                     {S::LeftBottom, 18, 16, 0.11f, 3},  {S::RightMiddle, 21, 20, 0.11f, 2},
                     {S::RightTop, 23, 21, 0.11f, 3},    {S::RightBottom, 26, 23, 0.11f, 3},
                     {S::LeftTop, 29, 25, 0.13f, 3},     {S::LeftTop, 32, 26, 0.13f, 2},
                     {S::LeftMiddle, 34, 28, 0.13f, 4},  {S::LeftBottom, 38, 31, 0.13f, 3},
                     {S::RightTop, 41, 35, 0.13f, 4},    {S::RightMiddle, 45, 36, 0.15f, 3},
                     {S::LeftMiddle, 48, 38, 0.15f, 3},  {S::LeftMiddle, 51, 39, 0.15f, 2},
                     {S::RightBottom, 53, 41, 0.15f, 3}, {S::LeftBottom, 56, 42, 0.15f, 4}},
                    70, QM_STORY_RECORD_KEY(briefingTeste4), "BriefingTeste4", "Invasion in the dark",
                    "Our Intelligence Agency has just discovered an enemy plan that may put our borders at risk. We "
                    "must be prepared to act tonight!",
                    2700, QM_NEW_FLAG(12));
}

// makeSchedule has to be static: it runs while the base class is still waiting for its argument,
// before there is a mission object to call it on.
Level_BriefingTeste::Level_BriefingTeste() : WaveDefenceMission(makeSchedule()) {}
Level_BriefingTeste2::Level_BriefingTeste2() : WaveDefenceMission(makeSchedule()) {}
Level_BriefingTeste3::Level_BriefingTeste3() : WaveDefenceMission(makeSchedule()) {}
Level_BriefingTeste4::Level_BriefingTeste4() : WaveDefenceMission(makeSchedule()) {}

}  // namespace qm
