#pragma once
#include <mutex>

namespace qm {

// One copy of the server-time offset (seconds) and whether it was retrieved.
// The pair is read and written together, so a reader never sees a new offset
// with an old flag.
class NtpOffsetHolder {
public:
    struct State {
        double offset = 0;
        bool retrieved = false;
    };

    void setNtpOffset(double seconds);  // also sets the flag
    void setNtpOffset_retrieved(bool retrieved);
    double getNtpOffset() const;
    bool getNtpOffset_retrieved() const;
    State state() const;
    void reset();

private:
    mutable std::mutex mutex_;
    State state_;
};

// The game keeps two copies, written together by each sync: the chapter map's
// (WorldViewController answers for it) and the gear tables' (WeaponUpgradeParameters).
NtpOffsetHolder& worldMapNtpOffset();
NtpOffsetHolder& gearTablesNtpOffset();

}  // namespace qm
