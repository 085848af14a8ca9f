#pragma once
#include "game/missions/defence/WaveDefenceMission.h"

namespace qm {

// "We want you!": the first Army mission, 30 intruders by day in its early
// form (three sides of the valley, three path points, delays corrected by the
// velocities).
class Level_BriefingTeste : public WaveDefenceMission {
public:
    Level_BriefingTeste();
    static DefenceSchedule makeSchedule();
};

// "We want you again!": 40 intruders at night.
class Level_BriefingTeste2 : public WaveDefenceMission {
public:
    Level_BriefingTeste2();
    static DefenceSchedule makeSchedule();
};

// "Army calling...": 50 intruders by day.
class Level_BriefingTeste3 : public WaveDefenceMission {
public:
    Level_BriefingTeste3();
    static DefenceSchedule makeSchedule();
};

// "Invasion in the dark": 60 intruders at night.
class Level_BriefingTeste4 : public WaveDefenceMission {
public:
    Level_BriefingTeste4();
    static DefenceSchedule makeSchedule();
};

}  // namespace qm
