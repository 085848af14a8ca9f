#pragma once
#include "game/missions/defence/Level_BriefingTeste.h"

namespace qm {

// The long Army missions that close chapters 10 to 13, all at night: of the
// fallen only those near the front of the attempt are drawn, and a continue
// speeds the intruders up only after many kills.

// "Every now and then": 90 intruders.
class Level_BriefingTeste5 : public WaveDefenceMission {
public:
    Level_BriefingTeste5();
    static DefenceSchedule makeSchedule();
};

// "Diplomacy": 110 intruders.
class Level_BriefingTeste6 : public WaveDefenceMission {
public:
    Level_BriefingTeste6();
    static DefenceSchedule makeSchedule();
};

// "Ultimate Revenge": 130 intruders.
class Level_BriefingTeste7 : public WaveDefenceMission {
public:
    Level_BriefingTeste7();
    static DefenceSchedule makeSchedule();
};

// "Facing them again": 140 intruders in all. A continue bought late pushes the
// start of the final 13 waves further back.
class Level_BriefingTeste8 : public WaveDefenceMission {
public:
    Level_BriefingTeste8();
    static DefenceSchedule makeSchedule();
    // The steps the last 13 waves start later after a continue with k kills.
    static int32_t lateShiftFor(int32_t k);
};

}  // namespace qm
