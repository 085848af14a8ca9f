#pragma once
#include <memory>

namespace qm {

// Seconds between 1970-01-01 and 2001-01-01 UTC.
inline constexpr double kReferenceDateOffset = 978307200.0;

// Where every "now" in the game comes from: real in the game, virtual in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;        // wall clock, seconds since 1970
    virtual double monotonic() const = 0;  // seconds, never goes back
    double sinceReferenceDate() const { return now() - kReferenceDateOffset; }

    static Clock& shared();
    static std::shared_ptr<Clock> sharedPtr();
    static void setShared(std::shared_ptr<Clock> clock);  // nullptr restores the real clock
};

class RealClock : public Clock {
public:
    double now() const override;
    double monotonic() const override;
};

// A clock that only moves when told; starts at a fixed wall time.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double startWallTime = 1767225600.0 /* 2026-01-01 */) : wall_(startWallTime) {}
    double now() const override { return wall_ + elapsed_; }
    double monotonic() const override { return elapsed_; }
    void advance(double seconds) { if (seconds > 0) elapsed_ += seconds; }
    void setWallTime(double secondsSince1970) { wall_ = secondsSince1970 - elapsed_; }

private:
    double wall_;
    double elapsed_ = 0;
};

}  // namespace qm
