/*
 * Forwards the NTP offset in seconds, and the flag saying whether it was retrieved, to the holder
 * that gearTablesNtpOffset() returns, so these calls keep no copy of their own.
 */
#include "game/shop/WeaponUpgradeParameters.h"

#include "game/time/NtpOffsetHolder.h"

namespace qm {

NtpOffsetHolder& WeaponUpgradeParameters::ntpOffsetHolder() { return gearTablesNtpOffset(); }

void WeaponUpgradeParameters::setNtpOffset(double seconds) { ntpOffsetHolder().setNtpOffset(seconds); }
void WeaponUpgradeParameters::setNtpOffset_retrieved(bool retrieved) { ntpOffsetHolder().setNtpOffset_retrieved(retrieved); }
double WeaponUpgradeParameters::getNtpOffset() { return ntpOffsetHolder().getNtpOffset(); }
bool WeaponUpgradeParameters::getNtpOffset_retrieved() { return ntpOffsetHolder().getNtpOffset_retrieved(); }

}  // namespace qm
