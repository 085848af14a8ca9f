// A lone --peer game: the waiting panel over the title, with the address and a cancel button.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/FileUtil.h"
#include "platform/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Whether the panel's light box stands where the panel puts it (the upper middle of the screen).
bool panelShown(const Image& image) {
    // In a shot 640 pixels high this reads row 192 of the middle column, so the point scales with
    // the screen.
    const uint8_t* p = test::pixelOf(image, image.width / 2, image.height * 30 / 100);
    // The match is exact, so a panel half faded in or tinted differently counts as not shown.
    return p[0] == 239 && p[1] == 236 && p[2] == 234;
}

TEST(PeerWaitRunTest, ALoneGameWaitsOnAPanelWithTheAddressUntilCancelled) {
    test::TempDir dir;
    const std::string peer = "127.0.0.1:" + std::to_string(test::freeLoopbackUdpPort());
    const auto tap = dir.path() / "cancel.json";
    // The tap at frame 90 falls inside the second run's 150 frames and leaves 60 more for the
    // panel to go before the shot.
    ASSERT_TRUE(atomicWriteFile(tap, R"([{"frame": 90, "tap": "buttonCancelPeerWait"}])"));
    const std::string common = "--headless --peer " + peer + " --data-dir '";

    const auto waitingShot = dir.path() / "waiting.png";
    // Each run has a data folder of its own, "w" and "c", so the second does not start from what
    // the first one saved.
    test::GameRun waiting =
        test::runGame(common + (dir.path() / "w").string() + "' --frames 60 --screenshot '" + waitingShot.string() + "'");
    ASSERT_EQ(waiting.exitCode, 0) << waiting.output;
    EXPECT_NE(waiting.output.find("duel: waiting for the peer at " + peer), std::string::npos) << waiting.output;

    const auto cancelledShot = dir.path() / "cancelled.png";
    test::GameRun cancelled = test::runGame(common + (dir.path() / "c").string() + "' --frames 150 --input '" +
                                            tap.string() + "' --screenshot '" + cancelledShot.string() + "'");
    ASSERT_EQ(cancelled.exitCode, 0) << "the cancel button is there to tap: " << cancelled.output;
    EXPECT_NE(cancelled.output.find("duel: stopped waiting for the peer at " + peer), std::string::npos)
        << cancelled.output;

    // Without a GL context there are no pictures to compare; the exit codes and log lines above
    // have been checked by then.
    if (waiting.output.find("no offscreen OpenGL ES context") != std::string::npos) return;
    const ImageCodec::Result before = ImageCodec::decodeFile(waitingShot);
    const ImageCodec::Result after = ImageCodec::decodeFile(cancelledShot);
    ASSERT_TRUE(before.image.has_value() && after.image.has_value());
    test::keepShot(waitingShot);
    EXPECT_TRUE(panelShown(before.image.value())) << "the panel covers the title while the game waits";
    // The same pixel must differ here, which also shows that the title alone does not have the
    // panel's colour.
    EXPECT_FALSE(panelShown(after.image.value())) << "and goes with the cancel";
}

}  // namespace
}  // namespace qm
