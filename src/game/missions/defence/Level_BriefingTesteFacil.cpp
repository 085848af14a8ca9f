/*
 * Builds the easier variants of the second to fourth Army missions. Each makeSchedule first makes
 * the schedule of the mission it is based on, but takes only the intel text from it; the waves,
 * counts and limits are written out again here. A change to a base wave table therefore does not
 * reach these missions, while a change to its intel does.
 */
#include "game/missions/defence/Level_BriefingTesteFacil.h"

namespace qm {
namespace {
using S = WaveSide;
}  // namespace

// The rows match the base mission up to slot 25. From slot 26 the velocity is 0.135 instead of
// 0.14, and from slot 29 the steps are one higher, so those waves start 0.2 further out. The
// record key is this variant's own, but the map flag is the one the base mission uses.
DefenceSchedule Level_BriefingTeste2Facil::makeSchedule() {
    // base has to stay a named local: the intel argument is a pointer into its string and must
    // remain valid until makeDefence returns.
    DefenceSchedule base = Level_BriefingTeste2::makeSchedule();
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
                        {S::RightMiddle, 26, 30, 0.135f, 3},
                        {S::LeftTop, 29, 32, 0.135f, 3},
                        {S::LeftTop, 32, 33, 0.135f, 2},
                        {S::LeftMiddle, 34, 35, 0.135f, 4},
                        {S::LeftMiddle, 38, 36, 0.135f, 2}},
                       50, QM_STORY_RECORD_KEY(briefingTeste2Facil), "BriefingTeste2Facil", "We want you again!",
                       base.info.texts.intel.c_str(), 1800, QM_NEW_FLAG(8));
}

// The velocities equal the base mission's; only the steps from slot 38 differ. Slot 41 comes at
// step 45 instead of 40, six steps after the wave before it rather than two, which gives 1.2 of
// distance between them.
DefenceSchedule Level_BriefingTeste3Facil::makeSchedule() {
    DefenceSchedule base = Level_BriefingTeste3::makeSchedule();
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
                        {S::RightTop, 38, 39, 0.12f, 3},
                        {S::LeftMiddle, 41, 45, 0.14f, 4},
                        {S::RightBottom, 45, 48, 0.14f, 3},
                        {S::RightBottom, 48, 49, 0.14f, 2}},
                       60, QM_STORY_RECORD_KEY(briefingTeste3Facil), "BriefingTeste3Facil", "Army calling...",
                       base.info.texts.intel.c_str(), 2700, QM_NEW_FLAG(10));
}

// Here n is 70 against the base mission's 60, so the shot limit rises to 80 with it. The rows
// agree up to slot 17; from slot 18 the steps are higher, 20 instead of 16 at first. Slots 49 to
// 69 are packed into steps 51 to 58 at velocity 0.15.
DefenceSchedule Level_BriefingTeste4Facil::makeSchedule() {
    DefenceSchedule base = Level_BriefingTeste4::makeSchedule();
    return makeDefence(
        70, true, false,
        {{S::LeftMiddle, 0, 1, 0.09f, 3},    {S::RightBottom, 3, 4, 0.09f, 3},   {S::RightTop, 6, 7, 0.09f, 4},
         {S::RightMiddle, 10, 11, 0.09f, 2}, {S::LeftTop, 12, 13, 0.09f, 4},     {S::LeftTop, 16, 14, 0.09f, 2},
         {S::LeftBottom, 18, 20, 0.11f, 3},  {S::RightMiddle, 21, 24, 0.11f, 2}, {S::RightTop, 23, 25, 0.11f, 3},
         {S::RightBottom, 26, 27, 0.11f, 3}, {S::LeftTop, 29, 33, 0.13f, 3},     {S::LeftTop, 32, 34, 0.13f, 2},
         {S::LeftMiddle, 34, 36, 0.13f, 4},  {S::LeftBottom, 38, 39, 0.13f, 3},  {S::RightTop, 41, 43, 0.13f, 4},
         {S::RightMiddle, 45, 45, 0.13f, 4}, {S::LeftMiddle, 49, 51, 0.15f, 3},  {S::LeftMiddle, 52, 52, 0.15f, 3},
         {S::RightBottom, 55, 54, 0.15f, 4}, {S::LeftMiddle, 59, 55, 0.15f, 3},  {S::RightMiddle, 62, 57, 0.15f, 4},
         {S::LeftBottom, 66, 58, 0.15f, 4}},
        80, QM_STORY_RECORD_KEY(briefingTeste4Facil), "BriefingTeste4Facil", "Invasion in the dark",
        base.info.texts.intel.c_str(), 2700, QM_NEW_FLAG(12));
}

// The inherited constructor gets this class's own schedule, since the unqualified name finds the
// makeSchedule declared here.
Level_BriefingTeste2Facil::Level_BriefingTeste2Facil() : WaveDefenceMission(makeSchedule()) {}
Level_BriefingTeste3Facil::Level_BriefingTeste3Facil() : WaveDefenceMission(makeSchedule()) {}
Level_BriefingTeste4Facil::Level_BriefingTeste4Facil() : WaveDefenceMission(makeSchedule()) {}

}  // namespace qm
