/*
 * Simulates playback by noting when a sound started and how long its file lasts, then comparing
 * that with the clock whenever someone asks, so no timer is involved. The table of running sounds
 * answers those questions, while separate lists record what was started and stopped.
 */
#include "platform/headless/SilentAudio.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "platform/SoundFile.h"

namespace qm {
namespace {

double now() { return Clock::shared().monotonic(); }

}  // namespace

std::optional<double> SilentAudio::durationOf(const std::string& path) {
    std::string error;
    auto info = SoundFile::probe(path, &error);
    if (!info) {
        QM_LOG_WARN("sound %s cannot be played: %s", path.c_str(), error.c_str());
        return std::nullopt;
    }
    return info->duration();
}

std::optional<SoundHandle> SilentAudio::playEffect(const std::string& path, float volume, float pitch, float pan,
                                                   bool loop) {
    // The file is probed before anything changes, so a failed attempt uses no handle and leaves no
    // record.
    auto duration = durationOf(path);
    if (!duration) return std::nullopt;
    // Counting up before use makes the first handle 1, so 0 is not handed out.
    SoundHandle handle = ++lastHandle_;
    // A higher pitch plays the file faster.
    double length = pitch > 0 ? *duration / pitch : *duration;
    // Finished effects are forgotten as new ones start, so the table stays small.
    std::erase_if(playing_, [t = now()](const auto& entry) { return !entry.second.playing(t); });
    playing_[handle] = Playing{now(), length, loop};
    effects_.push_back({path, volume, pitch, pan, loop, handle});
    return handle;
}

void SilentAudio::stopEffect(SoundHandle handle) {
    // Unknown or already stopped handles are left out of the record.
    if (playing_.erase(handle)) stopped_.push_back(handle);
}

bool SilentAudio::isEffectPlaying(SoundHandle handle) const {
    auto it = playing_.find(handle);
    return it != playing_.end() && it->second.playing(now());
}

// A new track replaces the current one, but a file that cannot be played leaves the current one
// running.
bool SilentAudio::playBackground(const std::string& path, bool loop) {
    auto duration = durationOf(path);
    if (!duration) return false;
    background_ = Playing{now(), *duration, loop};
    backgroundPath_ = path;
    tracks_.push_back({path, loop});
    return true;
}

bool SilentAudio::isBackgroundPlaying() const { return background_ && background_->playing(now()); }

void SilentAudio::stopBackground() {
    background_.reset();
    backgroundPath_.clear();
}

// The path is kept after a track played once runs out, so the clock has to be consulted here too.
std::string SilentAudio::currentTrack() const { return isBackgroundPlaying() ? backgroundPath_ : std::string(); }

// Only the history is emptied; running effects, the background track and the handle count carry
// on.
void SilentAudio::clearRecord() {
    effects_.clear();
    stopped_.clear();
    tracks_.clear();
}

}  // namespace qm
