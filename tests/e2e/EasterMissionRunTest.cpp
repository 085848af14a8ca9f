// The Easter chapter played headless through the real executable by the input
// scripts of tests/fixtures/events: each mission won and lost by each of its losses.
#include <gtest/gtest.h>

#include <ostream>

#include "support/EventMissionRun.h"

namespace qm {
namespace {

struct EasterScript : test::EventScript {};

void PrintTo(const EasterScript& x, std::ostream* out) { *out << x.script << " mission " << x.mission; }

class EasterMissionRunTest : public test::EventMissionRunTest<EasterScript> {};

TEST_P(EasterMissionRunTest, TheScriptEndsTheMissionWithItsResult) { playsToItsResult(16); }

INSTANTIATE_TEST_SUITE_P(
    Missions, EasterMissionRunTest,
    ::testing::Values(
        // The poser: shot in the open; scared off at a run; out on the right.
        EasterScript{1, "easter_fake_win.json", 300, "Level_EasterFake", 1, 1, 1},
        EasterScript{1, "easter_fake_scared_off.json", 500, "Level_EasterFake", 13, 0, 1},
        EasterScript{1, "easter_no_shot.json", 900, "Level_EasterFake", 13, 0, 0},
        // The bridge: the second thief first, then the first; a stroller; the escape.
        EasterScript{2, "easter_robbers_win.json", 600, "Level_EasterRobbers", 1, 2, 2},
        EasterScript{2, "easter_robbers_stroller.json", 450, "Level_EasterRobbers", 8, 1, 1},
        EasterScript{2, "easter_no_shot.json", 700, "Level_EasterRobbers", 15, 0, 0},
        // The scanner: the thief a step out of it; a traveller; the thief gone.
        EasterScript{3, "easter_xray_win.json", 900, "Level_EasterXray", 1, 1, 1},
        EasterScript{3, "easter_xray_innocent.json", 400, "Level_EasterXray", 8, 1, 1},
        EasterScript{3, "easter_no_shot.json", 1200, "Level_EasterXray", 13, 0, 0},
        // The factory: the four green eggs on their belts; a wrong egg; one falls out.
        EasterScript{4, "easter_eggs_win.json", 1900, "Level_EasterEggs", 1, 4, 4},
        EasterScript{4, "easter_eggs_wrong_egg.json", 200, "Level_EasterEggs", 8, 1, 1},
        EasterScript{4, "easter_no_shot.json", 750, "Level_EasterEggs", 13, 0, 0},
        // The park: both hunters in hiding; the bunny shot; the hunters' shots.
        EasterScript{5, "easter_hunters_win.json", 300, "Level_EasterHunters", 1, 2, 2},
        EasterScript{5, "easter_hunters_bunny_shot.json", 300, "Level_EasterHunters", 8, 1, 1},
        EasterScript{5, "easter_no_shot.json", 750, "Level_EasterHunters", 11, 0, 0}),
    test::eventScriptName<EasterScript>);

}  // namespace
}  // namespace qm
