#include "platform/headless/ScriptedMotion.h"

#include <algorithm>

#include "core/Clock.h"

namespace qm {

void ScriptedMotion::setAttitude(const Attitude& attitude) {
    double now = Clock::shared().monotonic();
    // What was scripted for later gives way.
    std::erase_if(keys_, [now](const Key& k) { return k.time >= now; });
    keys_.push_back({now, attitude});
}

void ScriptedMotion::addKey(double time, const Attitude& attitude) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](double t, const Key& k) { return t < k.time; });
    keys_.insert(at, {time, attitude});
}

Attitude ScriptedMotion::attitudeAt(double now) {
    if (keys_.empty()) return {};
    if (now <= keys_.front().time) return keys_.front().attitude;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const Key& b = keys_[i];
        if (now >= b.time) continue;
        const Key& a = keys_[i - 1];
        double f = (now - a.time) / (b.time - a.time);
        auto mix = [f](double x, double y) { return x + (y - x) * f; };
        return {mix(a.attitude.roll, b.attitude.roll), mix(a.attitude.pitch, b.attitude.pitch),
                mix(a.attitude.yaw, b.attitude.yaw)};
    }
    return keys_.back().attitude;
}

}  // namespace qm
