/*
 * Checks sound playback that exists only as bookkeeping on virtual time: an effect or track counts
 * as playing until the length of its file, divided by the pitch for effects, has passed or until
 * it is stopped. What was started stays in a log that tests read afterwards.
 */
#include "platform/headless/SilentAudio.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class SilentAudioTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // The file lasts half a second, and the times advanced in the tests are chosen around that
        // length.
        test::writeToneWav(*dataDir / "half.wav", 0.5);
        half = (*dataDir / "half.wav").string();
    }
    SilentAudio audio;
    std::string half;
};

TEST_F(SilentAudioTest, AnEffectEndsWhenItsFileWouldHaveEnded) {
    auto once = audio.playEffect(half, 0.5f, 1.0f, -0.25f, false);
    auto faster = audio.playEffect(half, 1.0f, 2.0f, 0.0f, false);
    auto looped = audio.playEffect(half, 1.0f, 1.0f, 0.0f, true);
    ASSERT_TRUE(once && faster && looped);
    EXPECT_NE(*once, *faster);
    // At 0.3 seconds the effect at double pitch, 0.25 long, is over. At 0.6 the one at normal
    // pitch has ended too, and only the loop goes on.
    advance(0.3);
    EXPECT_TRUE(audio.isEffectPlaying(*once));
    EXPECT_FALSE(audio.isEffectPlaying(*faster));  // twice the pitch, half the time
    advance(0.3);
    EXPECT_FALSE(audio.isEffectPlaying(*once));
    EXPECT_TRUE(audio.isEffectPlaying(*looped));
    audio.stopEffect(*looped);
    EXPECT_FALSE(audio.isEffectPlaying(*looped));
    ASSERT_EQ(audio.effects().size(), 3u);
    EXPECT_EQ(audio.effects()[0].volume, 0.5f);
    EXPECT_EQ(audio.effects()[0].pan, -0.25f);
    // Only the effect stopped by a call is listed here, not the two that ran out.
    EXPECT_EQ(audio.stoppedEffects(), std::vector<SoundHandle>{*looped});
}

TEST_F(SilentAudioTest, AMissingOrDamagedFileDoesNotPlay) {
    std::ofstream(*dataDir / "junk.wav") << "junk";
    // A missing file, one that is not a sound and an empty path are all refused, and none leaves
    // an entry in the logs.
    for (std::string path : {(*dataDir / "nothing.wav").string(), (*dataDir / "junk.wav").string(), std::string()}) {
        EXPECT_FALSE(audio.playEffect(path, 1, 1, 0, false)) << path;
        EXPECT_FALSE(audio.playBackground(path, true)) << path;
    }
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_TRUE(audio.tracks().empty());
    EXPECT_FALSE(audio.isBackgroundPlaying());
}

TEST_F(SilentAudioTest, ATrackPlayedOnceFreesTheChannelAtItsEnd) {
    ASSERT_TRUE(audio.playBackground(half, false));
    audio.setBackgroundVolume(1.8f);
    EXPECT_EQ(audio.currentTrack(), half);
    // The volume reads back as it was set, without being limited to 1.
    EXPECT_EQ(audio.backgroundVolume(), 1.8f);
    advance(0.6);
    EXPECT_FALSE(audio.isBackgroundPlaying());
    EXPECT_EQ(audio.currentTrack(), "");

    ASSERT_TRUE(audio.playBackground(half, true));
    // Ten seconds are twenty lengths of the file, so only looping can keep it playing.
    advance(10);
    EXPECT_TRUE(audio.isBackgroundPlaying());
    audio.stopBackground();
    EXPECT_FALSE(audio.isBackgroundPlaying());
    ASSERT_EQ(audio.tracks().size(), 2u);
    EXPECT_TRUE(audio.tracks()[1].loop);
}

}  // namespace
}  // namespace qm
