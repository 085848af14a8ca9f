/*
 * Gives back energy for the time since the stored start, saves the record and shows the time to
 * the next point.
 */
#include "game/screens/duel/EnergyRow.h"

#include <cstdint>
#include <cstdio>

#include "game/multiplayer/DuelEnergy.h"
#include "game/records/RecordsManager.h"
#include "ui/Label.h"

namespace qm {

void EnergyRow::refresh(RecordsManager& r, double now, bool timeKnown) const {
    constexpr int kMax = DuelEnergy::kMax;
    constexpr double kPeriod = DuelEnergy::kPeriod;
    const auto hideTime = [this] {
        labelEnergyTime->setHidden(true);
        labelMoreIn->setHidden(true);
    };
    labelNoInternetConnection->setHidden(true);
    if (energy() >= kMax || r.first_energy_used_time() == -1.0) {
        hideTime();
        return;
    }
    if (!timeKnown) {
        hideTime();
        labelNoInternetConnection->setHidden(false);
        return;
    }
    double d = now - r.first_energy_used_time();
    // With 2.5 periods passed and two points missing, two are given and half a period is left. The
    // energy is read again each round, so energy() must reflect setEnergy on this record.
    while (d > kPeriod) {
        r.setFirst_energy_used_time(now);
        d -= kPeriod;
        // Once full, the remainder brings d below one period and ends the loop.
        if (energy() > kMax - 1) {
            d = double(int64_t(d) % int64_t(kPeriod));
        } else {
            r.setEnergy(energy() + 1);
            if (pointGained) pointGained();
        }
    }
    r.save();
    if (energy() >= kMax) {
        hideTime();
        return;
    }
    labelEnergyTime->setHidden(false);
    labelMoreIn->setHidden(false);
    // 125 s left reads "2min 05s" padded, 45 s reads "45s".
    const int rest = int(kPeriod - d);
    const int m = rest / 60, s = rest % 60;
    char buffer[48];
    if (m < 1) std::snprintf(buffer, sizeof buffer, "%ds", s);
    else if (form == MinutesForm::PaddedSeconds) std::snprintf(buffer, sizeof buffer, "%dmin %02ds", m, s);
    else std::snprintf(buffer, sizeof buffer, "%dmin %ds", m, s);
    labelEnergyTime->setText(buffer);
}

}  // namespace qm
