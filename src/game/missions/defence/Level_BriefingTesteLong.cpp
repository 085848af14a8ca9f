/*
 * Builds the four longest Army missions, from 90 to 140 intruders. Their tables go through
 * makeDefence like the shorter ones and then through longMission, which turns on the drawing
 * window and sets when a continue begins to speed up the intruders. The last mission also carries
 * a function that delays its final waves after a late continue. WaveDefenceMission reads these
 * extras in its constructor, in carryOverRamp, in waveDelay and in draw.
 */
#include "game/missions/defence/Level_BriefingTesteLong.h"

namespace qm {
namespace {

using S = WaveSide;

// Takes a finished schedule by value, adds the long-mission settings and returns it. carryOverRamp
// gains 0.03 for each full rampDivisor kills beyond rampOffset, held between 1.0 and 1.15, and a
// divisor of zero or less would select its other formula. drawWindow is read only in the night
// branch of draw, so it would change nothing in a day mission; the four missions built here are
// all at night.
DefenceSchedule longMission(DefenceSchedule s, int32_t rampOffset, int32_t rampDivisor) {
    s.drawWindow = true;
    s.rampOffset = rampOffset;
    s.rampDivisor = rampDivisor;
    return s;
}

}  // namespace

// With offset 45 and divisor 7 a continue with up to 51 kills keeps the normal speed. 52 kills
// give (52 - 45) / 7 = 1 and a factor of 1.03, and from 80 kills the factor stays at its ceiling
// of 1.15. The map flag is number 12, shared with the fourth mission and the other long ones, so
// starting any of them clears it for all.
DefenceSchedule Level_BriefingTeste5::makeSchedule() {
    return longMission(
        makeDefence(90, true, false, {{S::RightMiddle, 0, 2, 0.09f, 3},    {S::LeftTop, 3, 6, 0.09f, 4},
                                      {S::RightBottom, 7, 11, 0.09f, 2},   {S::LeftMiddle, 9, 13, 0.09f, 4},
                                      {S::RightTop, 13, 21, 0.105f, 4},    {S::RightTop, 17, 22, 0.105f, 2},
                                      {S::RightMiddle, 19, 24, 0.105f, 3}, {S::LeftBottom, 22, 26, 0.105f, 4},
                                      {S::LeftMiddle, 26, 34, 0.12f, 3},   {S::RightBottom, 29, 36, 0.12f, 2},
                                      {S::LeftTop, 31, 38, 0.12f, 4},      {S::LeftBottom, 35, 40, 0.12f, 4},
                                      {S::LeftTop, 39, 48, 0.14f, 3},      {S::RightMiddle, 42, 49, 0.14f, 4},
                                      {S::RightMiddle, 46, 50, 0.14f, 2},  {S::LeftBottom, 48, 51, 0.14f, 3},
                                      {S::RightTop, 51, 52, 0.14f, 4},     {S::LeftMiddle, 55, 58, 0.16f, 3},
                                      {S::LeftMiddle, 58, 59, 0.16f, 2},   {S::RightBottom, 60, 60, 0.16f, 4},
                                      {S::LeftBottom, 64, 62, 0.16f, 4},   {S::LeftBottom, 68, 63, 0.16f, 2},
                                      {S::LeftTop, 70, 70, 0.17f, 4},      {S::RightBottom, 74, 72, 0.17f, 4},
                                      {S::RightBottom, 78, 73, 0.17f, 2},  {S::RightMiddle, 80, 75, 0.17f, 4},
                                      {S::LeftBottom, 84, 76, 0.18f, 4},   {S::LeftBottom, 88, 77, 0.18f, 2}},
                    100, QM_STORY_RECORD_KEY(briefingTeste5), "BriefingTeste5", "Every now and then",
                    "Our enemies don't give up! We must show them we will defend "
                    "our territory as many times as "
                    "needed.",
                    2700, QM_NEW_FLAG(12)),
        45, 7);
}

// The table fills slots 0 to 109, and the limit of 130 leaves 20 shots beyond one per intruder.
// With offset 55 and divisor 9 the speed-up begins at 64 kills and reaches 1.15 at 100. A continue
// with 45 kills puts the wave at slot 45, step 53, at a delay of 0.2 * (53 - 45) = 1.6.
DefenceSchedule Level_BriefingTeste6::makeSchedule() {
    return longMission(
        makeDefence(110, true, false, {{S::LeftMiddle, 0, 2, 0.08f, 2},     {S::RightTop, 2, 4, 0.08f, 3},
                                       {S::RightBottom, 5, 8, 0.08f, 4},    {S::RightMiddle, 9, 12, 0.08f, 3},
                                       {S::LeftTop, 12, 19, 0.1f, 3},       {S::LeftBottom, 15, 22, 0.1f, 2},
                                       {S::RightMiddle, 17, 24, 0.1f, 2},   {S::LeftMiddle, 19, 26, 0.1f, 4},
                                       {S::LeftMiddle, 23, 27, 0.1f, 2},    {S::RightTop, 25, 34, 0.12f, 4},
                                       {S::RightMiddle, 29, 37, 0.12f, 2},  {S::LeftBottom, 31, 39, 0.12f, 3},
                                       {S::LeftTop, 34, 42, 0.12f, 3},      {S::RightBottom, 37, 44, 0.12f, 3},
                                       {S::LeftMiddle, 40, 51, 0.14f, 3},   {S::LeftMiddle, 43, 52, 0.14f, 2},
                                       {S::RightTop, 45, 53, 0.14f, 3},     {S::LeftBottom, 48, 54, 0.14f, 2},
                                       {S::RightMiddle, 50, 55, 0.14f, 3},  {S::RightMiddle, 53, 56, 0.14f, 2},
                                       {S::RightBottom, 55, 63, 0.16f, 3},  {S::LeftTop, 58, 64, 0.16f, 4},
                                       {S::RightMiddle, 62, 65, 0.16f, 4},  {S::LeftMiddle, 66, 74, 0.18f, 4},
                                       {S::LeftMiddle, 70, 75, 0.18f, 2},   {S::RightMiddle, 72, 76, 0.18f, 3},
                                       {S::LeftBottom, 75, 77, 0.18f, 3},   {S::LeftBottom, 78, 78, 0.18f, 2},
                                       {S::RightTop, 80, 86, 0.18f, 3},     {S::RightBottom, 83, 87, 0.18f, 4},
                                       {S::LeftMiddle, 87, 88, 0.18f, 3},   {S::RightMiddle, 90, 89, 0.18f, 4},
                                       {S::RightBottom, 94, 97, 0.18f, 4},  {S::RightBottom, 98, 98, 0.18f, 2},
                                       {S::LeftBottom, 100, 100, 0.18f, 4}, {S::LeftBottom, 104, 101, 0.18f, 2},
                                       {S::RightBottom, 106, 102, 0.18f, 4}},
                    130, QM_STORY_RECORD_KEY(briefingTeste6), "BriefingTeste6", "Diplomacy",
                    "The most recent diplomatic crisis will probably lead to an "
                    "enemy attack very soon. Let's get "
                    "prepared!",
                    2700, QM_NEW_FLAG(12)),
        55, 9);
}

DefenceSchedule Level_BriefingTeste7::makeSchedule() {
    return longMission(
        makeDefence(130, true, false, {{S::RightTop, 0, 2, 0.08f, 3},        {S::LeftMiddle, 3, 6, 0.08f, 4},
                                       {S::RightBottom, 7, 10, 0.08f, 2},    {S::RightMiddle, 9, 13, 0.08f, 3},
                                       {S::LeftMiddle, 12, 20, 0.1f, 3},     {S::LeftTop, 15, 23, 0.1f, 4},
                                       {S::LeftTop, 19, 24, 0.1f, 2},        {S::RightMiddle, 21, 27, 0.1f, 2},
                                       {S::LeftBottom, 23, 29, 0.1f, 3},     {S::RightBottom, 26, 36, 0.12f, 4},
                                       {S::LeftTop, 30, 40, 0.12f, 2},       {S::RightMiddle, 32, 42, 0.12f, 4},
                                       {S::LeftBottom, 36, 46, 0.12f, 3},    {S::RightBottom, 39, 47, 0.12f, 4},
                                       {S::RightTop, 43, 55, 0.14f, 3},      {S::RightMiddle, 46, 57, 0.14f, 2},
                                       {S::LeftBottom, 48, 58, 0.14f, 3},    {S::RightMiddle, 51, 60, 0.14f, 4},
                                       {S::LeftMiddle, 55, 63, 0.14f, 3},    {S::LeftBottom, 58, 70, 0.16f, 3},
                                       {S::LeftTop, 61, 72, 0.16f, 4},       {S::RightMiddle, 65, 74, 0.16f, 3},
                                       {S::RightBottom, 68, 76, 0.16f, 3},   {S::LeftBottom, 71, 77, 0.16f, 4},
                                       {S::LeftMiddle, 75, 84, 0.17f, 3},    {S::RightBottom, 78, 85, 0.17f, 3},
                                       {S::RightBottom, 81, 86, 0.17f, 3},   {S::RightMiddle, 84, 87, 0.17f, 3},
                                       {S::LeftBottom, 87, 88, 0.17f, 4},    {S::LeftBottom, 91, 89, 0.17f, 3},
                                       {S::LeftMiddle, 94, 96, 0.18f, 3},    {S::RightTop, 97, 97, 0.18f, 3},
                                       {S::LeftBottom, 100, 98, 0.18f, 4},   {S::RightMiddle, 104, 100, 0.18f, 3},
                                       {S::RightBottom, 107, 101, 0.18f, 4}, {S::LeftMiddle, 111, 108, 0.18f, 4},
                                       {S::RightBottom, 115, 109, 0.18f, 4}, {S::RightBottom, 119, 110, 0.18f, 2},
                                       {S::LeftBottom, 121, 111, 0.18f, 3},  {S::RightBottom, 124, 112, 0.18f, 3},
                                       {S::RightBottom, 127, 113, 0.18f, 3}},
                    150, QM_STORY_RECORD_KEY(briefingTeste7), "BriefingTeste7", "Ultimate Revenge",
                    "After our last victory, the enemies promised revenge. We "
                    "really need your skills more than ever!",
                    2700, QM_NEW_FLAG(12)),
        65, 10);
}

// Both thresholds are first slots of waves in the table below. waveDelay subtracts k from the
// step, and late in this table the steps lie well below the slots. With k = 129 the wave at slot
// 129 has step 114, so without a shift its delay would be 0.2 * (114 - 129) = -3.0 and its first
// member would start at x = -0.55 + 3.0 = 2.45, far past its turn at -0.30. The shift of 14 makes
// the delay -0.2 and the start -0.35, still before the turn.
int32_t Level_BriefingTeste8::lateShiftFor(int32_t k) { return k >= 129 ? 14 : k >= 109 ? 7 : 0; }

// The sixth value of a row marks it as late; rows without it are not touched by the shift. The 13
// marked rows begin at slot 99 and run to the end, and a wave added among them needs the mark too,
// or it would start ahead of its neighbours after a late continue. Offset 70 and divisor 11 start
// the speed-up at 81 kills and bring it to 1.15 at 125.
DefenceSchedule Level_BriefingTeste8::makeSchedule() {
    DefenceSchedule s =
        longMission(makeDefence(140, true, false,
                                {{S::LeftTop, 0, 2, 0.08f, 4},
                                 {S::LeftMiddle, 4, 7, 0.08f, 3},
                                 {S::RightTop, 7, 10, 0.08f, 4},
                                 {S::RightTop, 11, 11, 0.08f, 2},
                                 {S::LeftMiddle, 13, 15, 0.08f, 3},
                                 {S::RightBottom, 16, 22, 0.1f, 3},
                                 {S::LeftMiddle, 19, 25, 0.1f, 4},
                                 {S::LeftBottom, 23, 29, 0.1f, 3},
                                 {S::RightTop, 26, 32, 0.1f, 4},
                                 {S::RightBottom, 30, 35, 0.1f, 3},
                                 {S::LeftMiddle, 33, 42, 0.12f, 4},
                                 {S::LeftMiddle, 37, 43, 0.12f, 2},
                                 {S::RightMiddle, 39, 46, 0.12f, 3},
                                 {S::LeftTop, 42, 49, 0.12f, 4},
                                 {S::LeftBottom, 46, 51, 0.12f, 3},
                                 {S::RightBottom, 49, 53, 0.12f, 4},
                                 {S::RightTop, 53, 60, 0.14f, 4},
                                 {S::LeftBottom, 57, 62, 0.14f, 3},
                                 {S::RightMiddle, 60, 64, 0.14f, 4},
                                 {S::RightMiddle, 64, 65, 0.14f, 2},
                                 {S::LeftBottom, 66, 68, 0.14f, 4},
                                 {S::LeftMiddle, 70, 75, 0.16f, 3},
                                 {S::RightBottom, 73, 76, 0.16f, 3},
                                 {S::LeftTop, 76, 77, 0.16f, 4},
                                 {S::LeftTop, 80, 78, 0.16f, 2},
                                 {S::RightMiddle, 82, 80, 0.16f, 4},
                                 {S::LeftBottom, 86, 87, 0.17f, 3},
                                 {S::LeftTop, 89, 88, 0.17f, 4},
                                 {S::RightBottom, 93, 89, 0.17f, 4},
                                 {S::RightBottom, 97, 90, 0.17f, 2},
                                 {S::LeftMiddle, 99, 92, 0.17f, 4, true},
                                 {S::LeftBottom, 103, 99, 0.18f, 4, true},
                                 {S::LeftBottom, 107, 100, 0.18f, 2, true},
                                 {S::RightTop, 109, 101, 0.18f, 3, true},
                                 {S::LeftBottom, 112, 103, 0.18f, 3, true},
                                 {S::RightBottom, 115, 104, 0.18f, 4, true},
                                 {S::RightBottom, 119, 105, 0.18f, 2, true},
                                 {S::RightMiddle, 121, 112, 0.18f, 4, true},
                                 {S::LeftBottom, 125, 113, 0.18f, 4, true},
                                 {S::LeftBottom, 129, 114, 0.18f, 2, true},
                                 {S::RightBottom, 131, 115, 0.18f, 3, true},
                                 {S::LeftBottom, 134, 116, 0.18f, 4, true},
                                 {S::LeftBottom, 138, 117, 0.18f, 2, true}},
                                170, QM_STORY_RECORD_KEY(briefingTeste8), "BriefingTeste8", "Facing them again",
                                "This will be a very hard battle. But we have "
                                "our best sniper to protect us. We trust you!",
                                2700, QM_NEW_FLAG(12)),
                    70, 11);
    // Only the function is stored. The mission's constructor calls it once, with its own k already
    // limited to 0 to 139, and keeps the result in lateShift_, so the shift stays fixed for the
    // whole attempt.
    s.lateShift = &lateShiftFor;
    return s;
}

// Every new object, including the one made for a continue, builds its table afresh; how many
// intruders are already down comes from the record, not from the schedule.
Level_BriefingTeste5::Level_BriefingTeste5() : WaveDefenceMission(makeSchedule()) {}
Level_BriefingTeste6::Level_BriefingTeste6() : WaveDefenceMission(makeSchedule()) {}
Level_BriefingTeste7::Level_BriefingTeste7() : WaveDefenceMission(makeSchedule()) {}
Level_BriefingTeste8::Level_BriefingTeste8() : WaveDefenceMission(makeSchedule()) {}

}  // namespace qm
