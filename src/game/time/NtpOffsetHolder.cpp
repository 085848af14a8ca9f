/*
 * Keeps an offset and its flag under one mutex. Each getter locks separately, so a caller needing
 * a matching pair calls state() once.
 */
#include "game/time/NtpOffsetHolder.h"

namespace qm {

void NtpOffsetHolder::setNtpOffset(double seconds) {
    std::lock_guard lock(mutex_);
    state_.offset = seconds;
    state_.retrieved = true;
}

// Leaves the offset alone: after false, getNtpOffset still returns the last value.
void NtpOffsetHolder::setNtpOffset_retrieved(bool retrieved) {
    std::lock_guard lock(mutex_);
    state_.retrieved = retrieved;
}

double NtpOffsetHolder::getNtpOffset() const {
    std::lock_guard lock(mutex_);
    return state_.offset;
}

bool NtpOffsetHolder::getNtpOffset_retrieved() const {
    std::lock_guard lock(mutex_);
    return state_.retrieved;
}

NtpOffsetHolder::State NtpOffsetHolder::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

NtpOffsetHolder& worldMapNtpOffset() {
    // Built on the first call, once even with several threads.
    static NtpOffsetHolder holder;
    return holder;
}

NtpOffsetHolder& gearTablesNtpOffset() {
    static NtpOffsetHolder holder;
    return holder;
}

void NtpOffsetHolder::reset() {
    std::lock_guard lock(mutex_);
    state_ = State{};
}

}  // namespace qm
