#pragma once
#include <cstdint>

#include "game/config/UserRetentionManager.h"  // installTime
#include "game/time/NetworkTime.h"            // networkNow

namespace qm {

// The clocks of the timed offers. "Now" is the device clock plus the server-time
// offset once one was retrieved; the install date is the retention manager's.
// Times are seconds since 2001-01-01 UTC.


// Seconds left of the rocket launcher's 48-hour offer.
double timeRemainingToOfferRocket();
// Seconds until the holiday chapters open, 5 days after install.
double timeRemainingToUnlockHoliday();
// How many of the crazy offer's reminders (days 7, 14 and 21 after install) are
// still ahead, while a chapter is locked; 0 outside the gun-of-the-week groups
// (6 and 7) with the no-soft-currency mode.
int32_t shouldScheduleCrazyOffer();
// Walks the gun-of-the-week offer through its days: statuses 1 to 7, two per day
// from the install day on; an even status moves to the odd one during its day,
// and after that day the offer is over (the status turns negative). Saves the
// record when it changed the status or is within the day.
void updateGunOfTheWeekStatus();
// Moves the weekly-chapter cycle on: the player takes part in at most six weekly
// cycles, counted in calendar weeks from the Monday after install; a new cycle
// opens with status 0 and five tries, and a player outside the cycles (or on
// the install day with fewer than ten stars) has status -1. Saves the record.
void shouldShowWeeklyChallenge();

}  // namespace qm
