#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace qm {

// Sound without speakers: plays nothing but keeps what would have played, and
// keeps time by the shared clock, so an effect or a track played once ends when
// its file would have ended. A file that is missing or not a sound fails, as it
// does on the speakers. Used headless, in tests and where no sound device opens.
class SilentAudio : public Audio {
public:
    struct PlayedEffect {
        std::string path;
        float volume = 1, pitch = 1, pan = 0;
        bool loop = false;
        SoundHandle handle = 0;
    };
    struct PlayedTrack {
        std::string path;
        bool loop = false;
    };

    std::optional<SoundHandle> playEffect(const std::string& path, float volume, float pitch, float pan,
                                          bool loop) override;
    void stopEffect(SoundHandle handle) override;
    bool isEffectPlaying(SoundHandle handle) const override;

    bool playBackground(const std::string& path, bool loop) override;
    void setBackgroundVolume(float volume) override { backgroundVolume_ = volume; }
    bool isBackgroundPlaying() const override;
    void stopBackground() override;

    std::string name() const override { return "silent"; }

    // What played, in order (failed attempts are not kept).
    const std::vector<PlayedEffect>& effects() const { return effects_; }
    const std::vector<SoundHandle>& stoppedEffects() const { return stopped_; }
    const std::vector<PlayedTrack>& tracks() const { return tracks_; }
    float backgroundVolume() const { return backgroundVolume_; }
    // The track on the background channel while it plays, else empty.
    std::string currentTrack() const;
    void clearRecord();

private:
    struct Playing {
        double start = 0;
        double duration = 0;
        bool loop = false;
        bool playing(double now) const { return loop || now - start < duration; }
    };
    // The file's length, nothing (logged) when it cannot be played.
    static std::optional<double> durationOf(const std::string& path);

    std::vector<PlayedEffect> effects_;
    std::vector<SoundHandle> stopped_;
    std::vector<PlayedTrack> tracks_;
    std::map<SoundHandle, Playing> playing_;
    std::optional<Playing> background_;
    std::string backgroundPath_;
    float backgroundVolume_ = 1;
    SoundHandle lastHandle_ = 0;
};

}  // namespace qm
