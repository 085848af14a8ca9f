// The first frame of each mission of chapter 1: its background, every member
// of its draw list in order, its foreground layers, then the window frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class StoryScenesTest : public test::StoryMissionTest {};

TEST_F(StoryScenesTest, TheFirstFrameDrawsTheSceneItsPeopleAndItsLayersInOrder) {
    struct Case {
        int mission;
        std::vector<std::string> background;  // then the sprites of the draw list's members
        std::vector<std::string> masks;
    };
    const Case cases[] = {
        {1, {"hotel.png"}, {}},
        {2, {"window.png"}, {}},
        {3, {"graffitti.png"}, {}},
        {4, {"cafe.png"}, {}},
        {5, {"park.png", "kaldo_radio.png"}, {"park_layers.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        load(1, c.mission);
        frames(1);
        graphics->clearCalls();
        frames(1);
        std::vector<std::string> drawn;
        for (const auto& strip : graphics->strips()) drawn.push_back(strip.textureName);
        const size_t people = GameLogic::getLevel()->drawList().size();
        ASSERT_GE(drawn.size(), c.background.size() + people + c.masks.size() + 1);
        size_t at = 0;
        for (const auto& name : c.background) EXPECT_EQ(drawn[at++], name);
        // Each person draws at least one quad of a sheet of the cast.
        const std::string firstAfter = c.masks.empty() ? "windowFrame.png" : c.masks.front();
        size_t sprites = 0;
        for (; at < drawn.size() && drawn[at] != firstAfter; ++at, ++sprites) EXPECT_NE(drawn[at], "");
        EXPECT_GE(sprites, people);
        for (const auto& name : c.masks) EXPECT_EQ(drawn[at++], name);
        // And no member of the draw list draws nothing (a style its pose has no sheet for).
        for (size_t i = 0; i < people; ++i) {
            graphics->clearCalls();
            GameLogic::getLevel()->drawList()[i]->draw();
            EXPECT_FALSE(graphics->strips().empty()) << "member " << i << " drew nothing";
        }
        EXPECT_EQ(drawn[at], "windowFrame.png");
    }
}

TEST_F(StoryScenesTest, TheBackgroundIsTheWholeTextureOnTheScenesSquare) {
    load(1, 2);
    frames(1);
    graphics->clearCalls();
    frames(1);
    const auto background = graphics->strips().front();
    EXPECT_EQ(background.textureName, "window.png");
    // Upper-left, lower-left, upper-right, lower-right of a square of side 3.55 about the origin.
    const std::vector<float> corners{-1.775f, 1.775f, -1.775f, -1.775f, 1.775f, 1.775f, 1.775f, -1.775f};
    const std::vector<float> whole{0, 0, 0, 1, 1, 0, 1, 1};
    ASSERT_EQ(background.xy.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(background.xy[i], corners[i], 1e-5) << i;
        EXPECT_FLOAT_EQ(background.uv[i], whole[i]) << i;
    }
}

}  // namespace
}  // namespace qm
