// The options' social switch clicked as a player would, headless, with the
// shipped local profile: logged in, then out; the switch and the login question
// looked at on a phone and a tablet.
#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Each test runs the real game with one fixed tap script and varies only the device, the login
// policy and the frame count. The frame count decides how far the script gets: 35 frames end with
// the switch still off, 60 after the login tap, 100 after the logout. One test reads the log for
// the session's messages, the other compares screenshots pixel by pixel.
class SocialLoginRunTest : public ::testing::Test {
protected:
    // The data folder is named from device and policy, so runs that share both also share saved
    // state, as the 35 and 60 frame "approve" runs do.
    std::string run(const std::string& device, const std::string& policy, int frames) {
        const auto settings = dir.path() / (policy + ".json");
        EXPECT_TRUE(atomicWriteFile(settings, R"({"social.loginPolicy": ")" + policy + R"("})"));
        return "--headless --seed 5 --device " + device + " --data-dir '" + (dir.path() / (device + policy)).string() +
               "' --settings '" + settings.string() + "' --frames " + std::to_string(frames) + " --input '" +
               QM_FIXTURE_DIR + "/menus/title-options-social.json'";
    }
    // Counts a pixel once if red, green or blue differs and ignores alpha. Images of unequal size
    // give the largest size_t, which breaks the upper bound checked below.
    static size_t differingPixels(const Image& a, const Image& b) {
        if (a.width != b.width || a.height != b.height) return size_t(-1);
        size_t differ = 0;
        for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
            differ += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
        return differ;
    }
    test::TempDir dir;
};

TEST_F(SocialLoginRunTest, TheSwitchLogsInAndOut) {
    test::GameRun result = test::runGame(run("iphone5", "approve", 100));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(test::resultLine(result.output)["screen"], "OptionsViewController");
    const size_t open = result.output.find("social: the session is open");
    ASSERT_NE(open, std::string::npos) << result.output;
    // Searching from the opening message proves the order: a close logged earlier would not count.
    EXPECT_NE(result.output.find("social: the session closed", open), std::string::npos) << result.output;
    EXPECT_TRUE(test::foreignLines(result.output).empty());

    // Declined: it never opens.
    test::GameRun declined = test::runGame(run("iphone5", "decline", 60));
    EXPECT_EQ(declined.exitCode, 0);
    EXPECT_EQ(declined.output.find("social: the session is open"), std::string::npos) << declined.output;
}

TEST_F(SocialLoginRunTest, TheSwitchOnAndTheLoginQuestionOnAPhoneAndATablet) {
    for (const char* device : {"iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        auto off = test::runGameForScreenshot(run(device, "approve", 35), dir.path() / (std::string(device) + "-off.png"));
        if (!off) return test::missingGl();
        auto on = test::runGameForScreenshot(run(device, "approve", 60), dir.path() / (std::string(device) + "-on.png"));
        auto asked = test::runGameForScreenshot(run(device, "ask", 60), dir.path() / (std::string(device) + "-ask.png"));
        // The first screenshot showed that drawing works here, so a missing one now is a failure.
        ASSERT_TRUE(on && asked);
        const size_t switchPixels = differingPixels(*off, *on);
        EXPECT_GT(switchPixels, 0u);  // the switch turned on
        EXPECT_LT(switchPixels, size_t(off->width) * size_t(off->height) / 10);  // and nothing else changed much
        EXPECT_GT(differingPixels(*off, *asked), switchPixels);  // the question covers more
    }
}

}  // namespace
}  // namespace qm
