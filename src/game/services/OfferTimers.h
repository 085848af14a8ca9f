#pragma once
#include <cstdint>

#include "game/config/UserRetentionManager.h"  // installTime
#include "game/time/NetworkTime.h"            // networkNow

namespace qm {

// The clocks and rules of the timed offers. "Now" is the device clock plus the
// server-time offset once one was retrieved; the install date is the retention
// manager's. Times are seconds since 2001-01-01 UTC. The offers exist only in
// the no-soft-currency mode; several rules write and save the player record or
// the retention dates, so calling one is not free of effects.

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

// Gift cards (rocket-weapon groups 4 and 5). A card's status: 0 not earned,
// 1 current, 2 waiting behind the other, 3 expired or withdrawn, 4 used.
// Whether cards may exist; owning the Gauss, Magic and Psycho guns withdraws
// every card not yet used (saved).
bool canOfferGiftCard();
// Time left on the gift card in seconds. The 5 card lasts 7 days from its
// unlock date, the 10 card 48 hours; -1 when the player has no card or the
// card value is neither 1 nor 2.
double timeRemainingToGiftCard5();
double timeRemainingToGiftCard10();
// Whether the card can be used now; a card whose time is over is marked expired (saved).
bool shouldShowGiftCard5();
bool shouldShowGiftCard10();
// Earns the cards by time: the 5 card 3 days after install, the 10 card 4 days
// after the 5 card's unlock date (the map's refresh runs it).
void earnGiftCardsByTime();
// While the gift pop-up just opened announces the 10 card its countdown follows that card.
bool justUnlockedGiftCard10();
void setJustUnlockedGiftCard10(bool value);

// The rocket launcher's 48-hour offer (rocket-weapon groups 2 and 3) runs now;
// the first success opens its window (retention date and record saved).
bool shouldOfferRocketOnTheTop();
// In the rocket offer's groups while the star total is below 4, whatever is owned.
bool shouldOfferRocketHiddenOnTheBottom();

// After a chapter is completed in the gun-of-the-week groups: every chapter of
// 1 to 13 opens at once when one is still locked and now lies strictly within
// 9000 s after the 7th, 14th or 21st day since install.
bool shouldShowCrazyOffer();
// After a chapter is completed in the gun-of-the-week groups: the day's part of
// the rocket launcher (1 body, 2 scope, 3 ammunition, 4 grip, which completes
// the gun) for an odd status, which moves on by one (saved); 0 for no part.
int32_t awardGunOfTheWeekPart();

}  // namespace qm
