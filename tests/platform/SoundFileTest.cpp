/*
 * Writes small WAV files into a temporary directory and reads them back through SoundFile, as
 * header facts with probe and as samples with decode.
 */
#include "platform/SoundFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

TEST(SoundFileTest, ReadsTheLengthAndTheSamplesOfAWav) {
    test::TempDir dir;
    test::writeToneWav(dir / "tone.wav", 0.5, 22050, 2);
    auto info = SoundFile::probe(dir / "tone.wav");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_DOUBLE_EQ(info->duration(), 0.5);
    auto pcm = SoundFile::decode(dir / "tone.wav");
    ASSERT_TRUE(pcm);
    // Half a second at 22050 Hz is 11025 frames; two channels make 22050 samples.
    ASSERT_EQ(pcm->samples.size(), size_t(22050 / 2 * 2));
    int peak = 0;
    for (int16_t s : pcm->samples) peak = std::max(peak, std::abs(int(s)));
    // 16384 is half of the 16-bit full scale.
    EXPECT_NEAR(peak, 16384, 200);
}

TEST(SoundFileTest, RefusesMissingDamagedAndSurroundFiles) {
    test::TempDir dir;
    std::ofstream(dir / "junk.wav") << "RIFF not really a wave file";
    test::writeToneWav(dir / "surround.wav", 0.1, 22050, 6);
    struct Case {
        const char* file;
        bool probes;
    };
    // The six-channel file separates the two calls: its header can be probed, yet decode refuses
    // it and fills in the error.
    for (Case c : {Case{"missing.wav", false}, Case{"junk.wav", false}, Case{"surround.wav", true}}) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_EQ(bool(SoundFile::probe(dir / c.file)), c.probes);
        EXPECT_FALSE(SoundFile::decode(dir / c.file, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace qm
