#include "platform/desktop/OpenAlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "core/Log.h"
#include "platform/SoundFile.h"
#include "platform/headless/SilentAudio.h"
#include "support/RequiredServices.h"
#include "support/SoundFixtures.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Waits for the mixer thread of the sound device (real time, bounded).
bool waitFor(const std::function<bool()>& condition, double seconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// OpenAL Soft's wave writer stands in for speakers: it mixes in real time into
// a file, so the test hears what was played. It must be chosen before OpenAL's
// first use in the process (ctest runs each test in its own).
TEST(OpenAlAudioTest, PlaysAGeneratedWaveThroughTheRealMixer) {
    test::TempDir dir;
    const auto output = dir / "mixed.wav";
    std::ofstream(dir / "alsoft.conf") << "[wave]\nfile = " << output.string() << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    test::writeToneWav(dir / "tone.wav", 0.2, 22050, 1, 440, 0.8);

    std::string error;
    auto audio = OpenAlAudio::open({}, &error);
    if (!audio) return test::missingService("no OpenAL device, not even the wave writer: " + error);

    auto handle = audio->playEffect((dir / "tone.wav").string(), 1.0f, 1.0f, 0.0f, false);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(audio->isEffectPlaying(*handle));
    EXPECT_TRUE(waitFor([&] { return !audio->isEffectPlaying(*handle); })) << "the effect never ended";

    EXPECT_FALSE(audio->playEffect((dir / "missing.wav").string(), 1, 1, 0, false));
    EXPECT_FALSE(audio->playBackground((dir / "missing.wav").string(), true));

    ASSERT_TRUE(audio->playBackground((dir / "tone.wav").string(), false));
    audio->setBackgroundVolume(1.8f);
    EXPECT_TRUE(audio->isBackgroundPlaying());
    EXPECT_TRUE(waitFor([&] { return !audio->isBackgroundPlaying(); })) << "a track played once never ended";

    auto looped = audio->playEffect((dir / "tone.wav").string(), 0.5f, 1.5f, 0.7f, true);
    ASSERT_TRUE(looped);
    audio->stopEffect(*looped);
    EXPECT_FALSE(audio->isEffectPlaying(*looped));
    audio.reset();  // closing the device completes the file

    auto mixed = SoundFile::decode(output);
    ASSERT_TRUE(mixed) << "the wave writer wrote nothing";
    int peak = 0;
    for (int16_t s : mixed->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 4000) << "the tone did not reach the mix";
}

// The game opens its device on a thread of its own while the window opens, and plays from the
// main thread afterwards.
TEST(OpenAlAudioTest, ADeviceOpenedAsidePlaysForTheThreadThatWaitedForIt) {
    test::TempDir dir;
    std::ofstream(dir / "alsoft.conf") << "[wave]\nfile = " << (dir / "mixed.wav").string() << "\n";
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    test::writeToneWav(dir / "tone.wav", 0.2, 22050, 1, 440, 0.8);

    std::shared_ptr<Audio> audio = OpenAlAudio::openOrSilentAside().get();
    ASSERT_TRUE(audio);
    if (dynamic_cast<SilentAudio*>(audio.get())) return test::missingService("no OpenAL device, not even the wave writer");
    auto handle = audio->playEffect((dir / "tone.wav").string(), 1.0f, 1.0f, 0.0f, false);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(waitFor([&] { return !audio->isEffectPlaying(*handle); })) << "the effect never ended";
    ASSERT_TRUE(audio->playBackground((dir / "tone.wav").string(), false));
    EXPECT_TRUE(audio->isBackgroundPlaying());

    // A device that does not open is silence, told in the same one line, from the other thread too.
    auto silent = OpenAlAudio::openOrSilentAside("no such sound device").get();
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->name(), "silent");
}

TEST(OpenAlAudioTest, NoDeviceMeansSilenceAndOneLine) {
    int lines = 0;
    int sink = Log::addSink([&](LogLevel, const std::string& line) {
        if (line.find("sound") != std::string::npos) ++lines;
    });
    auto audio = OpenAlAudio::openOrSilent("no such sound device");
    Log::removeSink(sink);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->name(), "silent");
    EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace qm
