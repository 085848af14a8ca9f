/*
 * Plays effects and background tracks by name: the matching switch is asked first, then
 * resourcePath() finds a file, and the platform's audio service plays it. The footsteps are the
 * one effect whose handle is kept, so that they can be stopped later. That handle and the folder
 * override share one state, which reset() renews.
 */
#include "game/support/SoundManager.h"

#include "core/Paths.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Audio.h"
#include "platform/Platform.h"

namespace qm {
namespace {

constexpr const char* kEffectFailedEvent = "Error happened on playing sound FX";

struct SoundState {
    std::optional<SoundHandle> steps;  // the footsteps; overwritten by each start, never cleared
    std::optional<std::vector<std::filesystem::path>> folders;
};

struct Switches {
    std::function<bool()> effectsOn;
    std::function<bool()> musicOn;
};

// Kept apart from the state above: a reset of the sounds leaves the record's switches wired.
Switches& switches() {
    static Switches s;
    return s;
}

// A switch that is not set counts as on. A set one is asked at each play, so a changed setting
// applies from the next sound and does not stop one already playing.
bool effectsOn() { return !switches().effectsOn || switches().effectsOn(); }
bool musicOn() { return !switches().musicOn || switches().musicOn(); }

SoundState& state() {
    static SoundState s;
    return s;
}

Audio* audio() { return Platform::shared().audio.get(); }

// Plays an effect as the settings allow; true when that was attempted.
// A failed attempt sends the failure event.
bool playEffect(const std::string& name, const std::string& extension, bool loop, std::optional<SoundHandle>* handle) {
    if (!effectsOn()) return false;
    Audio* a = audio();
    if (!a) return false;
    std::optional<SoundHandle> played;
    // Without a path nothing is played, so a missing file and a failed play both end in the event
    // below.
    if (auto path = SoundManager::resourcePath(name, extension)) played = a->playEffect(path->string(), 1.0f, 1.0f, 0.0f, loop);
    if (!played) GameAnalytics::sendEvent(kEffectFailedEvent);
    // Written only after an attempt, and empty when that attempt failed.
    if (handle) *handle = played;
    return true;
}

void playTrack(const char* stem, const char* extension, bool looped, float volume) {
    if (!musicOn()) return;
    Audio* a = audio();
    // A track already playing is left alone even when a different one is asked for;
    // stopBackground() has to come first to change tracks.
    if (!a || a->isBackgroundPlaying()) return;
    // A missing track is not reported.
    auto path = SoundManager::resourcePath(stem, extension);
    if (!path) return;
    a->playBackground(path->string(), looped);
    a->setBackgroundVolume(volume);
}

}  // namespace

void SoundManager::playSoundFileFormatInLoop(const std::string& name, const std::string& extension, bool loop) {
    playEffect(name, extension, loop, nullptr);
}

void SoundManager::playSoundSteps() {
    std::optional<SoundHandle> handle;
    // With effects off or no audio service, the earlier handle stays. A failed start stores an
    // empty one, and stopSoundSteps() then does nothing.
    if (playEffect("passo_concreto_5", "wav", true, &handle)) state().steps = handle;
}

void SoundManager::stopSoundSteps() {
    Audio* a = audio();
    if (a && state().steps) a->stopEffect(*state().steps);
}

// Defines one playMusic_ method for each entry of QM_SOUND_TRACKS, so tracks are added to that
// list and not here.
#define QM_SOUND_TRACK_PLAY(track, stem, ext, looped, volume) \
    void SoundManager::playMusic_##track() { playTrack(stem, ext, looped, volume); }
QM_SOUND_TRACKS(QM_SOUND_TRACK_PLAY)
#undef QM_SOUND_TRACK_PLAY

void SoundManager::stopBackground() {
    Audio* a = audio();
    if (a && a->isBackgroundPlaying()) a->stopBackground();
}

std::optional<std::filesystem::path> SoundManager::resourcePath(const std::string& name,
                                                                const std::string& extension) {
    // A name that reaches outside the sound folders is no sound of ours.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::nullopt;
    // The extension asked for comes first, then the fallbacks without repeating it: "mp3" gives
    // mp3, ogg, wav, and "wav" gives wav, ogg.
    std::vector<std::string> candidates{extension};
    for (const char* fallback : {"ogg", "wav"})
        if (extension != fallback) candidates.push_back(fallback);
    // With an error code, a missing or unreadable folder counts as having no file instead of
    // throwing.
    std::error_code ec;
    for (const std::string& ext : candidates) {
        // Extension outranks folder: the asked-for type in the last folder wins over a fallback
        // type in the first.
        for (const auto& folder : soundFolders()) {
            auto candidate = folder / (ext.empty() ? name : name + "." + ext);
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> SoundManager::soundFolders() {
    // An override replaces both default folders, even when it is an empty list, and then no sound
    // is found.
    if (state().folders) return *state().folders;
    // The generated folder comes first, so a file there hides one of the same name and extension
    // in the resources.
    return {Paths::shared().generated() / "sounds", Paths::shared().resources() / "sounds"};
}

void SoundManager::setSoundFolders(std::vector<std::filesystem::path> folders) {
    state().folders = std::move(folders);
}

// Forgets the footsteps' handle without stopping them, so stopSoundSteps() has to be called before
// this, and returns to the default folders.
void SoundManager::reset() { state() = SoundState{}; }

void SoundManager::setSwitches(std::function<bool()> effectsOn, std::function<bool()> musicOn) {
    switches() = Switches{std::move(effectsOn), std::move(musicOn)};
}

}  // namespace qm
