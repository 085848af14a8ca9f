#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qm {

// A playing effect, as long as it plays; 0 is never a handle.
using SoundHandle = uint64_t;

// The device's speakers: any number of short effects at once and one background
// track. Files are anything the sound decoder reads (WAV, OGG). Main thread only.
class Audio {
public:
    virtual ~Audio() = default;

    // Starts an effect at a volume (1 is the file's level), a pitch (1 is the
    // file's speed) and a pan (-1 left .. 1 right), once or looped until stopped.
    // Nothing when the file is missing or cannot be played.
    virtual std::optional<SoundHandle> playEffect(const std::string& path, float volume, float pitch, float pan,
                                                  bool loop) = 0;
    // A finished or unknown handle is ignored.
    virtual void stopEffect(SoundHandle handle) = 0;
    virtual bool isEffectPlaying(SoundHandle handle) const = 0;

    // The background channel: one track, looped or once; a new track replaces the
    // one playing. False (logged) when the file cannot be played.
    virtual bool playBackground(const std::string& path, bool loop) = 0;
    // Volumes above 1 amplify (the parade plays at 1.8).
    virtual void setBackgroundVolume(float volume) = 0;
    // A track played once stops being played when it ends.
    virtual bool isBackgroundPlaying() const = 0;
    virtual void stopBackground() = 0;

    virtual std::string name() const = 0;  // "OpenAL Soft on ...", "silent"
};

}  // namespace qm
