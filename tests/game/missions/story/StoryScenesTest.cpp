// The first frame of each story mission: its background, every member of its
// draw list in order (people and props), its foreground layers, then the
// window frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/config/ABTestManagerSniper.h"
#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "platform/Graphics.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

class StoryScenesTest : public test::StoryMissionTest {};

TEST_F(StoryScenesTest, TheFirstFrameDrawsTheSceneItsPeopleAndItsLayersInOrder) {
    struct Case {
        int chapter, mission;
        std::vector<std::string> background;  // then the sprites of the draw list's members
        std::vector<std::string> masks;
    };
    const Case cases[] = {
        {1, 1, {"hotel.png"}, {}},
        {1, 2, {"window.png"}, {}},
        {1, 3, {"graffitti.png"}, {}},
        {1, 4, {"cafe.png"}, {}},
        {1, 5, {"park.png", "kaldo_radio.png"}, {"park_layers.png"}},
        {2, 1, {"phonebooth.png"}, {}},
        {2, 2, {"train.png"}, {}},
        {2, 3, {"hangar.png"}, {}},
        {2, 4, {"cafe.png"}, {}},
        {3, 1, {"corner.png"}, {}},
        {3, 2, {"construction.png"}, {"construction_layers.png"}},
        {3, 3, {"bridge.png"}, {"bridge_layers.png"}},
        {3, 4, {"heliport.png"}, {"heliport_layers.png"}},
        {4, 3, {"cafe.png"}, {}},
        {4, 4, {"hangar.png"}, {}},
        {5, 1, {"mansion.png"}, {}},
        {5, 2, {"window.png"}, {}},
        {5, 3, {"construction.png"}, {"construction_layers.png"}},
        {5, 4, {"stairs.png"}, {}},
        {7, 1, {"park.png"}, {"park_layers.png"}},
        {7, 2, {"corner.png"}, {"corner_layers.png"}},
        {7, 3, {"bank.png"}, {}},
        {7, 4, {"heliport.png"}, {"heliport_layers.png"}},
        {6, 1, {"hotel.png"}, {}},
        {6, 2, {"train.png"}, {}},
        {6, 3, {"hotel.png"}, {}},
        {6, 4, {"park.png"}, {"park_layers.png"}},
        {8, 1, {"bridge.png"}, {"bridge_layers.png"}},
        {8, 2, {"stairs.png"}, {}},
        {8, 3, {"bank.png"}, {}},
        {8, 4, {"street.png"}, {}},
        {10, 1, {"bank.png"}, {}},
        {10, 2, {"alley.png"}, {}},
        {10, 3, {"train.png"}, {}},
        {10, 4, {"corner.png"}, {"corner_layers.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + "." + std::to_string(c.mission));
        load(c.chapter, c.mission);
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

// The killer is drawn after the curtain and before the window wall, so he
// shows only through its openings; the frame's inner part is tinted.
TEST_F(StoryScenesTest, TheShowerDrawsGirlCurtainKillerLayersAndATintedFrameInOrder) {
    load(2, 5);
    frames(1);
    graphics->clearCalls();
    frames(1);
    std::vector<std::string> drawn;
    for (const auto& strip : graphics->strips()) drawn.push_back(strip.textureName);
    const auto at = [&](const std::string& name) {
        return size_t(std::find(drawn.begin(), drawn.end(), name) - drawn.begin());
    };
    ASSERT_GE(drawn.size(), 7u);
    EXPECT_EQ(drawn[0], "psicose.png");
    EXPECT_EQ(drawn[1], "woman_psicose.png");
    const size_t curtain = at("psicose_cortina.png"), layers = at("psicose_layers.png"), frame = at("windowFrame.png");
    ASSERT_LT(curtain, drawn.size());
    EXPECT_EQ(drawn[curtain + 1], "walking_psicose.png");
    EXPECT_EQ(layers, curtain + 2);
    EXPECT_EQ(frame, layers + 1);
    const auto strips = graphics->strips();
    ASSERT_GT(strips.size(), frame + 1);
    EXPECT_EQ(strips[frame].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(strips[frame + 1].color, (Color{0.53f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(graphics->color(), (Color{1, 1, 1, 1}));  // white again for the scope
}

// The assassin stands between the square's two layers; the crowd, the car,
// its passengers and the car's front over them follow.
TEST_F(StoryScenesTest, TheMotorcadeDrawsTheAssassinBetweenTheSquaresLayers) {
    load(3, 5);
    frames(1);
    graphics->clearCalls();
    frames(1);
    std::vector<std::string> drawn;
    for (const auto& strip : graphics->strips()) drawn.push_back(strip.textureName);
    ASSERT_GE(drawn.size(), 33u);
    EXPECT_EQ(drawn[0], "tarvin_layer0.png");
    EXPECT_EQ(drawn[1], "standing_sniper_beret.png");
    EXPECT_EQ(drawn[2], "tarvin_layer1.png");
    size_t at = 3;
    for (; at < drawn.size() && drawn[at] != "car_plindor_left.png"; ++at)
        EXPECT_TRUE(drawn[at] == "standing.png" || drawn[at] == "standing_waving_A.png") << drawn[at];
    EXPECT_EQ(at, 3u + 25u);  // one quad per spectator
    ASSERT_LT(at + 4, drawn.size());
    EXPECT_EQ(drawn[at + 1], "dying_driver.png");  // the driver's seat in the car sheet
    EXPECT_EQ(drawn[at + 2], "waving_president.png");
    EXPECT_EQ(drawn[at + 3], "car_plindor_left_mask.png");
    EXPECT_EQ(drawn[at + 4], "windowFrame.png");
}

// The theatre box: the assassin behind the first layer, the president and the
// front row between the others, layer 4 before layer 3, then the tinted frame.
TEST_F(StoryScenesTest, TheTheatreBoxDrawsItsCastBetweenItsFiveLayers) {
    load(4, 5);
    frames(1);
    graphics->clearCalls();
    frames(1);
    std::vector<std::string> drawn;
    for (const auto& strip : graphics->strips()) drawn.push_back(strip.textureName);
    const std::vector<std::string> expected{"osmark_layer0.png", "shooting_osmark_killer.png", "osmark_layer1.png",
                                            "osmark_layer2.png", "standing_osmark.png", "standing_osmark_spectator.png",
                                            "standing_osmark_spectator.png", "standing_osmark_spectator.png",
                                            "osmark_layer4.png", "osmark_layer3.png", "windowFrame.png",
                                            "windowFrame.png"};
    ASSERT_GE(drawn.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + long(expected.size())), expected);
    const auto strips = graphics->strips();
    EXPECT_EQ(strips[11].color, (Color{0.53f, 0.5f, 0.5f, 1}));
}

// The night street in two layers, the second a little higher; the couple,
// still in the car, draw nothing; the frame's inner copy sits 0.01 right and
// 0.03 narrower.
TEST_F(StoryScenesTest, TheMusiciansEveningDrawsTwoLayersAndANarrowerInnerFrame) {
    load(5, 5);
    frames(1);
    graphics->clearCalls();
    frames(1);
    const auto strips = graphics->strips();
    std::vector<std::string> drawn;
    for (const auto& strip : strips) drawn.push_back(strip.textureName);
    ASSERT_GE(drawn.size(), 9u);
    EXPECT_EQ(drawn[0], "stairs_night.png");
    EXPECT_EQ(drawn[1], "stairs_night_layer.png");
    const auto centreY = [](const GraphicsCall& s) { return (s.xy[1] + s.xy[3]) / 2; };
    EXPECT_NEAR(centreY(strips[1]) - centreY(strips[0]), 0.08f, 1e-5);
    const size_t frame = size_t(std::find(drawn.begin(), drawn.end(), "windowFrame.png") - drawn.begin());
    ASSERT_LT(frame + 1, drawn.size());
    EXPECT_EQ(frame, 2u + 4u + 1u);  // four people in sight and the car
    const auto left = [](const GraphicsCall& s) { return s.xy[0]; };
    const auto width = [](const GraphicsCall& s) { return s.xy[4] - s.xy[0]; };
    const float s = 3.55f;
    EXPECT_NEAR(width(strips[frame]), 1.562f * s, 1e-4);
    EXPECT_NEAR(width(strips[frame + 1]), 1.42f * s - 0.03f, 1e-4);
    EXPECT_NEAR(left(strips[frame + 1]) + width(strips[frame + 1]) / 2,
                left(strips[frame]) + width(strips[frame]) / 2 + 0.01f, 1e-4);
    EXPECT_EQ(strips[frame + 1].color, (Color{1, 1, 1, 1}));
}

// The sniper's ledge and the rooftop's parapet are pieces cut from their layer
// sheets, drawn at their places over the actors; the lineup's steps are a whole layer.
TEST_F(StoryScenesTest, TheCutOutMasksStandAtTheirPlaces) {
    struct Case {
        int mission;
        const char* texture;
        float u1, v1;  // the piece's corner in its sheet (the other one is at 0, 0)
        Point at;
        float width;
    };
    for (const Case& c : {Case{2, "corner_layers.png", 0.189453125f, 0.115234375f, {-0.75f, 0.885f}, 0.67f},
                          Case{4, "heliport_layers.png", 0.158203125f, 0.205078125f, {0, 0.758f}, 0.57f}}) {
        SCOPED_TRACE(c.texture);
        load(7, c.mission);
        frames(1);
        graphics->clearCalls();
        frames(1);
        const auto strips = graphics->strips();
        const auto mask = std::find_if(strips.begin(), strips.end(),
                                       [&](const GraphicsCall& s) { return s.textureName == c.texture; });
        ASSERT_NE(mask, strips.end());
        ASSERT_EQ(mask->uv.size(), 8u);
        const std::vector<float> region{0, 0, 0, c.v1, c.u1, 0, c.u1, c.v1};
        for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(mask->uv[i], region[i]) << i;
        EXPECT_NEAR(mask->xy[4] - mask->xy[0], c.width, 1e-5);
        // As tall as the piece's shape, and over its place.
        EXPECT_NEAR((mask->xy[1] - mask->xy[3]) / c.width, c.v1 / c.u1, 1e-4);
        EXPECT_TRUE(mask->xy[0] <= c.at.x && c.at.x <= mask->xy[4]);
        EXPECT_TRUE(mask->xy[3] <= c.at.y && c.at.y <= mask->xy[1]);
        ASSERT_NE(mask + 1, strips.end());
        EXPECT_EQ((mask + 1)->textureName, "windowFrame.png");
        GameLogic::termina(true);
    }
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    load(7, 5);
    frames(1);
    graphics->clearCalls();
    frames(1);
    std::vector<std::string> drawn;
    for (const auto& strip : graphics->strips()) drawn.push_back(strip.textureName);
    const size_t layers = size_t(std::find(drawn.begin(), drawn.end(), "stairs_layers.png") - drawn.begin());
    ASSERT_LT(layers + 1, drawn.size());
    EXPECT_EQ(drawn.front(), "stairs.png");
    EXPECT_GE(layers, 1u + 13u);  // the thirteen people first
    EXPECT_EQ(drawn[layers + 1], "windowFrame.png");
}

// The easier levels' street crowd is drawn back to front: each walker's feet
// no higher than those of the one drawn before.
TEST_F(StoryScenesTest, TheStreetCrowdIsDrawnBackToFrontByHeight) {
    ABTestManagerSniper::sharedABTestManager().setTestForTestKey("kABTest_easierLevels", 2);
    load(6, 5);
    frames(1);
    graphics->clearCalls();
    frames(1);
    const auto strips = graphics->strips();
    ASSERT_FALSE(strips.empty());
    EXPECT_EQ(strips[0].textureName, "street.png");
    const size_t people = GameLogic::getLevel()->drawList().size();
    ASSERT_GE(people, 31u);
    ASSERT_GE(strips.size(), people + 2);
    const auto feet = [](const GraphicsCall& s) { return std::min(s.xy[1], s.xy[3]); };
    for (size_t i = 2; i <= people; ++i) EXPECT_LE(feet(strips[i]), feet(strips[i - 1]) + 0.01f) << i;
    EXPECT_EQ(strips[people + 1].textureName, "windowFrame.png");
}

// The people on the platform first, then the four trains, the post, the
// platform's edge and the light in front of them; in the alley the bin and
// the car behind the partners and their bodyguard, the post over them.
TEST_F(StoryScenesTest, TheTrainsPassInFrontOfThePlatformAndThePostStandsOverThePartners) {
    struct Case {
        int mission;
        std::vector<std::string> expected;
    };
    const std::string people = "standing.png", layers = "train_layers.png", alley = "alley_layers.png";
    for (const Case& c : {Case{3, {"train.png", people, people, layers, layers, layers, layers, layers, layers, layers,
                                   "windowFrame.png"}},
                          Case{2, {"alley.png", alley, alley, "talking.png", "talking.png", "standing_ak47.png", alley,
                                   "windowFrame.png"}}}) {
        SCOPED_TRACE(c.mission);
        load(10, c.mission);
        frames(1);
        graphics->clearCalls();
        frames(1);
        std::vector<std::string> drawn;
        for (const auto& strip : graphics->strips()) drawn.push_back(strip.textureName);
        ASSERT_GE(drawn.size(), c.expected.size());
        EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + long(c.expected.size())), c.expected);
        GameLogic::termina(true);
    }
}

TEST_F(StoryScenesTest, TheBackgroundIsTheWholeTextureOnTheScenesSquare) {
    load(1, 2);
    frames(1);
    graphics->clearCalls();
    frames(1);
    const auto background = graphics->strips().front();
    EXPECT_EQ(background.textureName, "window.png");
    // Corners of a 3.55-wide square centred on 0, in strip order: top left, bottom
    // left, top right, bottom right.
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
