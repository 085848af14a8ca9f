#pragma once

#include <functional>

namespace qm {

class Label;
class RecordsManager;

// The energy row shared by the lobby and the friends screen: gives back the points
// regained since the first one was spent, on the network clock, and shows the time
// to the next one ("more in 4min 07s"), or that the network time is not known.
struct EnergyRow {
    enum class MinutesForm { PaddedSeconds, PlainSeconds };  // "4min 07s" / "4min 7s"

    Label* labelEnergyTime = nullptr;
    Label* labelMoreIn = nullptr;
    Label* labelNoInternetConnection = nullptr;
    MinutesForm form = MinutesForm::PaddedSeconds;
    std::function<int()> energy;        // the stored energy as the screen reads it
    std::function<void()> pointGained;  // after each point given back

    // now: the network time; timeKnown: whether the offset to it was retrieved.
    void refresh(RecordsManager& record, double now, bool timeKnown) const;
};

}  // namespace qm
