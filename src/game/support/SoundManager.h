#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// The background tracks: name, file stem and extension as the game asks for
// them, looped, volume. The in-game slot (Game) has no file.
#define QM_SOUND_TRACKS(X)                                 \
    X(Menu, "musica_6", "mp3", true, 1.0f)                 \
    X(Kaldo, "kaldo_song", "mp3", true, 1.0f)              \
    X(Psicose, "psicose_song", "mp3", true, 1.0f)          \
    X(ET, "ET_tema", "mp3", true, 1.0f)                    \
    X(Hotel, "hotel", "mp3", true, 1.0f)                   \
    X(Corrida, "corrida", "mp3", false, 1.0f)              \
    X(Cheering, "crowd_cheer_3_maior", "mp3", false, 1.0f) \
    X(Panic, "crowd_panic", "mp3", false, 1.0f)            \
    X(TVon, "tv_ligada_2", "mp3", true, 1.0f)              \
    X(TVoff, "tv_hum", "wav", true, 1.0f)                  \
    X(Bonus, "musicaJackPot", "mp3", true, 1.0f)           \
    X(Fireworks, "fireworks", "wav", true, 1.0f)           \
    X(Band, "parade", "wav", true, 1.8f)

// The one way the game makes sound: effects by file name and one background
// track at a time, through the platform's audio, as the player's settings in
// the player record allow (effects with playSoundFX, tracks with playMusic).
// A track never replaces one that plays: callers stop it first.
class SoundManager {
public:
    static void playSoundFileFormatInLoop(const std::string& name, const std::string& extension, bool loop);
    // The looping footsteps of the duel; the handle is kept until the next start.
    static void playSoundSteps();
    static void stopSoundSteps();

    // The in-game slot is empty: these do nothing. A mission with music of its own
    // stops it in its Level::stopSound, which the game logic calls beside these.
    static void playMusic_Game() {}
    static void stopMusic_Game() {}
    static void releaseMusic_Game() {}

#define QM_SOUND_TRACK_OPERATIONS(track, stem, ext, looped, volume) \
    static void playMusic_##track();                                \
    static void stopMusic_##track() { stopBackground(); }           \
    static void releaseMusic_##track() {}
    QM_SOUND_TRACKS(QM_SOUND_TRACK_OPERATIONS)
#undef QM_SOUND_TRACK_OPERATIONS

    // The file that plays for a stem and extension: the file itself when it is
    // among the sounds, otherwise the same stem as ".ogg", then as ".wav" (the
    // game names its music ".mp3"; the sounds made for this build are OGG and
    // WAV). Nothing when none exists.
    static std::optional<std::filesystem::path> resourcePath(const std::string& name, const std::string& extension);
    // Where sounds are looked for, in order: generated sounds, then resources/sounds.
    static std::vector<std::filesystem::path> soundFolders();
    static void setSoundFolders(std::vector<std::filesystem::path> folders);  // tests
    static void reset();  // forgets the footsteps handle and the folder override

    // The player's two switches live in the player record, which hands them in
    // here when it is made; until then both are on, as in a new record.
    static void setSwitches(std::function<bool()> effectsOn, std::function<bool()> musicOn);

private:
    // Any stop stops whatever track is playing.
    static void stopBackground();
};

}  // namespace qm
