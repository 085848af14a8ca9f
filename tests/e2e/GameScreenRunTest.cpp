// The game screen as a player sees it: headless screenshots of a mission with
// its heads-up display and of the pause screen, through the real executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/FileUtil.h"
#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class GameScreenRunTest : public ::testing::Test {
protected:
    // A screenshot of chapter 1 mission 1 after the script; nothing when the machine has no GL ES context.
    std::optional<Image> shoot(const std::string& script, const std::string& name) {
        const auto input = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(input, script));
        return test::runGameForScreenshot("--headless --seed 3 --chapter 1 --mission 1 --frames 60 --data-dir '" +
                                              (dir.path() / "data").string() + "' --input '" + input.string() + "'",
                                          dir.path() / (name + ".png"));
    }
    static const uint8_t* pixel(const Image& image, int x, int y) { return test::pixelOf(image, x, y); }
    test::TempDir dir;
};

TEST_F(GameScreenRunTest, TheHudLiesOverTheScene) {
    auto image = shoot(R"([{"frame": 2, "key": "start"}])", "hud");
    if (!image) return test::missingGl();
    ASSERT_EQ(image->width, 1136);
    // The pause button's white title in the black corner outside the scope.
    bool title = false;
    for (int y = 12; y < 92; ++y)
        for (int x = 12; x < 92; ++x)
            if (pixel(*image, x, y)[0] > 200 && pixel(*image, x, y)[1] > 200) title = true;
    EXPECT_TRUE(title);
    // The scene still shows under the views: the lit field of the scope around the centre.
    int brightest = 0;
    for (int y = 100; y < 540; y += 4)
        for (int x = 300; x < 836; x += 4) brightest = std::max(brightest, int(pixel(*image, x, y)[0]));
    EXPECT_GT(brightest, 10);  // the scene fades in: dim, but not the black of a lost scene
}

TEST_F(GameScreenRunTest, ThePauseScreenShowsItsButtons) {
    auto image = shoot(R"([{"frame": 2, "key": "start"}, {"frame": 20, "key": "pause"}])", "pause");
    if (!image) return test::missingGl();
    // The green RESUME button at the top of the column.
    const uint8_t* resume = pixel(*image, 420, 170);
    EXPECT_GT(int(resume[1]), int(resume[0]) + 40);
    EXPECT_GT(int(resume[1]), int(resume[2]) + 20);
}

}  // namespace
}  // namespace qm
