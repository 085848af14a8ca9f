#pragma once
#include "game/missions/defence/Level_BriefingTeste.h"

namespace qm {

// The Army missions of chapters 7 to 9 (two chapters later in the easier
// grouping): the second to fourth missions with gentler last waves.

// "We want you again!": 40 intruders at night.
class Level_BriefingTeste2Facil : public WaveDefenceMission {
public:
    Level_BriefingTeste2Facil();
    static DefenceSchedule makeSchedule();
};

// "Army calling...": 50 intruders by day.
class Level_BriefingTeste3Facil : public WaveDefenceMission {
public:
    Level_BriefingTeste3Facil();
    static DefenceSchedule makeSchedule();
};

// "Invasion in the dark": 70 intruders at night, the last 21 in quick
// succession.
class Level_BriefingTeste4Facil : public WaveDefenceMission {
public:
    Level_BriefingTeste4Facil();
    static DefenceSchedule makeSchedule();
};

}  // namespace qm
