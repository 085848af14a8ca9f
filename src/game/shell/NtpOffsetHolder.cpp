/*
 * Keeps a clock offset and the flag that says it was retrieved behind one mutex. Storing an offset
 * raises the flag under the same lock, and state() copies both together, whereas two separate
 * getter calls may straddle a change.
 */
#include "game/shell/NtpOffsetHolder.h"

namespace qm {

void NtpOffsetHolder::setNtpOffset(double seconds) {
    std::lock_guard lock(mutex_);
    state_.offset = seconds;
    state_.retrieved = true;
}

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

void NtpOffsetHolder::reset() {
    std::lock_guard lock(mutex_);
    state_ = State{};
}

}  // namespace qm
