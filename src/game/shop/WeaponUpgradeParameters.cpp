#include "game/shop/WeaponUpgradeParameters.h"

#include "game/shell/NtpOffsetHolder.h"

namespace qm {

NtpOffsetHolder& WeaponUpgradeParameters::ntpOffsetHolder() {
    static NtpOffsetHolder holder;
    return holder;
}

void WeaponUpgradeParameters::setNtpOffset(double seconds) { ntpOffsetHolder().setNtpOffset(seconds); }
void WeaponUpgradeParameters::setNtpOffset_retrieved(bool retrieved) { ntpOffsetHolder().setNtpOffset_retrieved(retrieved); }
double WeaponUpgradeParameters::getNtpOffset() { return ntpOffsetHolder().getNtpOffset(); }
bool WeaponUpgradeParameters::getNtpOffset_retrieved() { return ntpOffsetHolder().getNtpOffset_retrieved(); }

}  // namespace qm
