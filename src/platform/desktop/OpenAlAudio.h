#pragma once
#include <future>
#include <memory>
#include <string>

#include "platform/Audio.h"

namespace qm {

// Sound through OpenAL Soft, files decoded whole by libsndfile. Effects are
// sources taken from a pool (decoded files are kept by path, they are played
// again and again); the background track is one source of its own.
class OpenAlAudio : public Audio {
public:
    // Opens the named output device (empty: the system's default); nullptr and
    // the reason when none opens.
    static std::unique_ptr<OpenAlAudio> open(const std::string& deviceName = {}, std::string* error = nullptr);
    // The desktop's sound: OpenAL where a device opens, otherwise the silent
    // backend, with one logged line saying so. The game never fails for lack of sound.
    static std::shared_ptr<Audio> openOrSilent(const std::string& deviceName = {});
    // The same on a thread of its own: OpenAL tries its backends one after another
    // (some milliseconds without a sound server), which the window's creation need
    // not wait for. The environment is set before the thread starts.
    static std::future<std::shared_ptr<Audio>> openOrSilentAside(const std::string& deviceName = {});

    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    std::optional<SoundHandle> playEffect(const std::string& path, float volume, float pitch, float pan,
                                          bool loop) override;
    void stopEffect(SoundHandle handle) override;
    bool isEffectPlaying(SoundHandle handle) const override;

    bool playBackground(const std::string& path, bool loop) override;
    void setBackgroundVolume(float volume) override;
    bool isBackgroundPlaying() const override;
    void stopBackground() override;

    std::string name() const override;

    // Effects sounding at once, at most.
    static constexpr size_t kMaxVoices = 64;

private:
    struct Impl;
    explicit OpenAlAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
