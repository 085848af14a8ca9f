/*
 * Checks sound effects, footsteps and background music against a silent audio backend that records
 * what it is asked to play. The fixture fills a temporary folder with short tones under the file
 * names the game asks for, and listens for the analytics event that reports a failed effect.
 * Effects and music each obey their own setting in the records. Music goes through one shared
 * background player, so a track that is playing decides whether the next request has any effect.
 */
#include "game/support/SoundManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/records/RecordsManager.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/Platform.h"
#include "platform/headless/SilentAudio.h"
#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class SoundManagerTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        sounds = std::make_unique<test::TempDir>();
        SoundManager::reset();
        SoundManager::setSoundFolders({sounds->path()});
        RecordsManager::resetSharedRecordsManager();
        records().reset();  // the defaults: effects and music on
        audio = std::make_shared<SilentAudio>();
        Platform::reset();
        Platform::shared().audio = audio;
        // The listener writes into this fixture, so TearDown removes it before the fixture goes
        // away.
        GameAnalytics::setListener([this](const std::string& name, const Value&) { events.push_back(name); });
        // All of these hold a one-second tone, the .ogg names included, so a test can tell a
        // looping track from one that ends.
        for (const char* file : {"loading_2.wav", "passo_concreto_5.wav", "musica_6.ogg", "musicaJackPot.wav",
                                 "corrida.ogg", "parade.wav", "tv_hum.wav"})
            test::writeToneWav(*sounds / file, 1.0);
    }
    void TearDown() override {
        GameAnalytics::setListener(nullptr);
        Platform::reset();
        RecordsManager::resetSharedRecordsManager();
        SoundManager::reset();
        VirtualTimeTest::TearDown();
    }
    RecordsManager& records() { return RecordsManager::sharedRecordsManager(); }
    // The full path the backend should report for a file of the temporary folder.
    std::string sound(const char* file) const { return (*sounds / file).string(); }

    std::unique_ptr<test::TempDir> sounds;
    std::shared_ptr<SilentAudio> audio;
    std::vector<std::string> events;
};

TEST_F(SoundManagerTest, EffectsPlayAtFullVolumeCentredAsAsked) {
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", true);
    ASSERT_EQ(audio->effects().size(), 2u);
    const auto& e = audio->effects()[0];
    EXPECT_EQ(e.path, sound("loading_2.wav"));
    EXPECT_EQ(e.volume, 1.0f);
    EXPECT_EQ(e.pitch, 1.0f);
    EXPECT_EQ(e.pan, 0.0f);
    EXPECT_FALSE(e.loop);
    EXPECT_TRUE(audio->effects()[1].loop);
    EXPECT_TRUE(events.empty());
}

TEST_F(SoundManagerTest, AMissingEffectSendsTheFailureEventEachTime) {
    // This file exists but cannot be decoded, so it covers a failure after the lookup, unlike the
    // names that match no file.
    std::ofstream(*sounds / "broken.wav") << "not a sound";
    SoundManager::playSoundFileFormatInLoop("tiro_9_menor", "wav", false);
    SoundManager::playSoundFileFormatInLoop("tiro_9_menor", "wav", false);
    SoundManager::playSoundFileFormatInLoop("broken", "wav", false);
    SoundManager::playSoundFileFormatInLoop("../loading_2", "wav", false);
    EXPECT_TRUE(audio->effects().empty());
    // Four calls give four events: the repeated name is reported both times, and the undecodable
    // file and the name that leads out of the folder count as failures too.
    EXPECT_EQ(events, std::vector<std::string>(4, "Error happened on playing sound FX"));
}

TEST_F(SoundManagerTest, SettingsOffMeansNoSound) {
    records().setPlaySoundFX(false);
    records().setPlayMusic(false);
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    // With effects off even a missing file sends no event.
    SoundManager::playSoundFileFormatInLoop("missing", "wav", false);
    SoundManager::playSoundSteps();
    SoundManager::playMusic_Menu();
    SoundManager::playMusic_Band();
    EXPECT_TRUE(audio->effects().empty());
    EXPECT_TRUE(audio->tracks().empty());
    EXPECT_TRUE(events.empty());  // no failure event either

    records().setPlayMusic(true);  // music alone back on
    SoundManager::playMusic_Menu();
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    EXPECT_EQ(audio->tracks().size(), 1u);
    EXPECT_TRUE(audio->effects().empty());
}

TEST_F(SoundManagerTest, FootstepsKeepTheirHandleUntilTheNextStart) {
    SoundManager::stopSoundSteps();  // before any start: nothing
    EXPECT_TRUE(audio->stoppedEffects().empty());

    SoundManager::playSoundSteps();
    ASSERT_EQ(audio->effects().size(), 1u);
    // Kept so that the later stop can be matched to this very start.
    const SoundHandle first = audio->effects()[0].handle;
    EXPECT_TRUE(audio->effects()[0].loop);
    EXPECT_EQ(audio->effects()[0].path, sound("passo_concreto_5.wav"));

    // With effects off a start leaves the kept handle alone.
    records().setPlaySoundFX(false);
    SoundManager::playSoundSteps();
    records().setPlaySoundFX(true);
    // Effects are on again, and the stop must reach the first handle, since the start made while
    // they were off played nothing.
    SoundManager::stopSoundSteps();
    EXPECT_EQ(audio->stoppedEffects(), std::vector<SoundHandle>{first});

    // A failed start replaces the handle with none.
    SoundManager::playSoundSteps();
    // With the file gone the next start fails, which leaves the stop below without a handle to
    // pass on.
    std::filesystem::remove(*sounds / "passo_concreto_5.wav");
    SoundManager::playSoundSteps();
    SoundManager::stopSoundSteps();
    // Still only the stop of the first handle; the one event below comes from the failed start.
    EXPECT_EQ(audio->stoppedEffects().size(), 1u);
    EXPECT_EQ(events, std::vector<std::string>{"Error happened on playing sound FX"});
}

TEST_F(SoundManagerTest, APlayingTrackIsNotReplacedAndAnyStopStopsIt) {
    SoundManager::playMusic_Menu();
    // Asked for while the menu track plays, so it is ignored: one track is recorded and the menu
    // file stays current.
    SoundManager::playMusic_Bonus();
    ASSERT_EQ(audio->tracks().size(), 1u);
    EXPECT_EQ(audio->currentTrack(), sound("musica_6.ogg"));  // asked as .mp3

    SoundManager::stopMusic_Panic();  // not its own track, stops it all the same
    EXPECT_FALSE(audio->isBackgroundPlaying());
    // The same request is accepted now that the player is idle.
    SoundManager::playMusic_Bonus();
    EXPECT_EQ(audio->currentTrack(), sound("musicaJackPot.wav"));
    SoundManager::releaseMusic_Bonus();
    EXPECT_TRUE(audio->isBackgroundPlaying());  // release does nothing
    // The in-game slot is empty: its stop leaves any other track playing (a
    // mission's own music stops in its Level::stopSound).
    SoundManager::stopMusic_Game();
    EXPECT_TRUE(audio->isBackgroundPlaying());
    SoundManager::stopMusic_Menu();
    EXPECT_FALSE(audio->isBackgroundPlaying());
    // With the slot empty there is no file to start, so the player stays idle after the stop
    // above.
    SoundManager::playMusic_Game();
    EXPECT_FALSE(audio->isBackgroundPlaying());
}

TEST_F(SoundManagerTest, TracksLoopOrPlayOnceAtTheirVolume) {
    struct Case {
        void (*play)();
        const char* file;
        bool loop;
        float volume;
    };
    // The rows cover looping and one-shot tracks, .ogg and .wav files, and a volume above 1, which
    // must reach the player as 1.8 without being cut to 1.
    for (Case c : {Case{SoundManager::playMusic_Menu, "musica_6.ogg", true, 1.0f},
                   Case{SoundManager::playMusic_Corrida, "corrida.ogg", false, 1.0f},
                   Case{SoundManager::playMusic_TVoff, "tv_hum.wav", true, 1.0f},
                   Case{SoundManager::playMusic_Band, "parade.wav", true, 1.8f}}) {
        SCOPED_TRACE(c.file);
        // A playing track is not replaced, so the looping one from the previous row would block
        // this one. Any track's stop will do here.
        SoundManager::stopMusic_Menu();
        c.play();
        ASSERT_FALSE(audio->tracks().empty());
        EXPECT_EQ(audio->tracks().back().path, sound(c.file));
        EXPECT_EQ(audio->tracks().back().loop, c.loop);
        EXPECT_EQ(audio->backgroundVolume(), c.volume);
        // Virtual time passes the end of the tone, after which only a looping track is still
        // playing.
        advance(1.5);  // the files last one second
        EXPECT_EQ(audio->isBackgroundPlaying(), c.loop);
    }
}

TEST_F(SoundManagerTest, AMissingTrackIsNotReported) {
    SoundManager::playMusic_Psicose();
    EXPECT_TRUE(audio->tracks().empty());
    // Unlike a missing effect, missing music sends no event.
    EXPECT_TRUE(events.empty());
}

TEST_F(SoundManagerTest, ARequestedFileComesFirstThenOggThenWav) {
    test::writeToneWav(*sounds / "both.ogg.wav", 0.1);  // not a match for "both"
    test::writeToneWav(*sounds / "both.wav", 0.1);
    // Neither both.mp3 nor both.ogg exists yet, so the search falls through to .wav.
    EXPECT_EQ(SoundManager::resourcePath("both", "mp3"), *sounds / "both.wav");
    test::writeToneWav(*sounds / "both.ogg", 0.1);
    // The same request now ends at the .ogg, which is tried before .wav.
    EXPECT_EQ(SoundManager::resourcePath("both", "mp3"), *sounds / "both.ogg");
    // An exact match wins over the fallback order, even with the .ogg present.
    EXPECT_EQ(SoundManager::resourcePath("both", "wav"), *sounds / "both.wav");
    test::writeToneWav(*sounds / "both.mp3", 0.1);
    EXPECT_EQ(SoundManager::resourcePath("both", "mp3"), *sounds / "both.mp3");
    EXPECT_FALSE(SoundManager::resourcePath("neither", "mp3"));
}

}  // namespace
}  // namespace qm
