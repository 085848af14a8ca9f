#pragma once
#include "game/missions/defence/WaveDefenceMission.h"
#include "game/records/RecordsManager.h"

namespace qm {

// The map's "new" flag of a mission by its number, read and cleared.
#define QM_NEW_FLAG(n)                                                         \
    [](const RecordsManager& r) -> bool { return r.shouldShowNewLevel##n(); }, \
        [](RecordsManager& r) { r.setShouldShowNewLevel##n(false); }

// An Army mission's values: N, night or day, the first form, its waves, its shot limit, its record key and
// first-play word, its name and intel, its paid edition's reward (the free edition pays twice that) and its
// map flag. The target name and the achievement text follow from N and the limit.
DefenceSchedule makeDefence(int n, bool night, bool firstForm, std::vector<DefenceWave> waves, int limit,
                            StoryRecordKey key, const char* eventWord, const char* name, const char* intel, int paid,
                            bool (*flag)(const RecordsManager&), void (*clear)(RecordsManager&));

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
