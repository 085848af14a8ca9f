#pragma once

namespace qm {

class NtpOffsetHolder;

// The multiplayer gear tables. For now only their copy of the server-time
// offset, which the network-time query writes and the gear timers read.
class WeaponUpgradeParameters {
public:
    static void setNtpOffset(double seconds);  // also sets the retrieved flag
    static void setNtpOffset_retrieved(bool retrieved);
    static double getNtpOffset();  // 0 before any success; the last good value after a failure
    static bool getNtpOffset_retrieved();
    static NtpOffsetHolder& ntpOffsetHolder();
};

}  // namespace qm
