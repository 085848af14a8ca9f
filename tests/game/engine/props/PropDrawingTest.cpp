// What each scene prop draws: its texture, its frames in order, where and how wide.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/engine/FrameRegistry.h"
#include "game/engine/GameLogic.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/props/Car.h"
#include "game/engine/props/CarStreetRacer.h"
#include "game/engine/props/CarStreetRacerBack.h"
#include "game/engine/props/CarTarvin.h"
#include "game/engine/props/CarWithStickInside.h"
#include "game/engine/props/Car_Alley.h"
#include "game/engine/props/Garbage.h"
#include "game/engine/props/PhoneBooth.h"
#include "game/engine/props/PhoneDoor_Superman.h"
#include "game/engine/props/Phone_Superman.h"
#include "game/engine/props/Platform.h"
#include "game/engine/props/Post.h"
#include "game/engine/props/Post_Alley.h"
#include "game/engine/props/Post_Train.h"
#include "game/engine/props/Train.h"
#include "game/engine/props/TrainLight.h"
#include "game/engine/props/UsedParashooter.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using namespace props;

// One drawn quad as the test expects it: texture file, frame, anchor and width.
struct Quad {
    std::string texture;
    std::string frame;
    // Scene position of the frame's own anchor, which FrameRecord holds in entries 8 and 9. It is
    // not the quad's corner, and it is the centre only if the frame's anchor lies there.
    Point at;
    float width;
};

// A mission that lists every texture the props bind.
struct PropsLevel : Level {
    // These ten names cover each texture file the expectations below compare against. A test for a
    // prop with another sheet needs that sheet here as well.
    std::vector<std::string> texturesArray() const override {
        ImageManager& i = ImageManager::sharedImageManager();
        return {i.phonebooth_layers(), i.cafe_layers(), i.cafe_layers_night(), i.train_layers(), i.alley_layers(),
                i.used_parashooter(),  i.car_Tarvin(),  i.car_Tarvin_mask(),   i.superman_layers(), i.hurt()};
    }
};

// Gives each test a current level that lists the props' textures, and a helper that turns one
// draw() into a list of quads to compare.
class PropDrawingTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // reloadTextures() takes no argument, so the level whose list is wanted has to be the
        // current one before it runs.
        GameLogic::setLevel(std::make_shared<PropsLevel>());
        GameLogic::reloadTextures();
    }

    // Draws the prop and compares every strip with the expected quads, in order.
    void expectDraws(SceneObject& prop, const std::vector<Quad>& expected) {
        // Strips recorded by an earlier draw are dropped first, so a test may call this again on
        // the same prop after changing a flag.
        graphics->clearCalls();
        prop.draw();
        auto strips = graphics->strips();
        // The loop indexes strips by the expected count, so a different number must stop here.
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(strips.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // Several quads may share a frame name, so the index is part of the trace.
            SCOPED_TRACE(expected[i].frame + " #" + std::to_string(i));
            const auto& s = strips[i];
            EXPECT_EQ(graphics->textureName(s.texture), expected[i].texture);
            const FrameRecord& f = FrameRegistry::shared().frame(expected[i].frame);
            // The first eight entries of a frame are its four texture corners as u, v pairs. They
            // are compared exactly, since drawing a whole frame should pass them on unchanged.
            EXPECT_EQ(s.uv, (std::vector<float>(f.begin(), f.begin() + 8)));
            expectQuad(s.xy, f, expected[i].at, expected[i].width);
        }
    }
    // A quad s wide whose frame anchor lies on `at`.
    static void expectQuad(const std::vector<float>& xy, const FrameRecord& f, Point at, float width) {
        // Four corners as x, y pairs; entries 0 and 1 are the first corner, and entry 4 is the x
        // of the opposite side.
        ASSERT_EQ(xy.size(), 8u);
        EXPECT_NEAR(xy[4] - xy[0], width, 1e-5);
        // Scene units per texture unit. A frame 0.5 wide in the texture and drawn 1.0 wide gives k
        // = 2, so an anchor offset of 0.25 lies 0.5 from the first corner.
        const float k = width / (f[4] - f[0]);
        EXPECT_NEAR(xy[0] + k * f[8], at.x, 1e-5);
        // The vertical offset is subtracted because the anchor is measured down from the first
        // corner, while y grows upwards in the scene.
        EXPECT_NEAR(xy[1] - k * f[9], at.y, 1e-5);
    }
    ImageManager& images() { return ImageManager::sharedImageManager(); }
};

TEST_F(PropDrawingTest, TheStillPropsDrawOneFrameOfTheirSheet) {
    using Make = std::function<std::shared_ptr<Obstacle>(Point, float)>;
    // A type can't be passed as an ordinary argument, so an empty type_identity carries it and
    // decltype reads it back. The result builds the prop and hands it over as an Obstacle, which
    // lets props of different classes share one table.
    auto make = [](auto tag) {
        using Prop = typename decltype(tag)::type;
        return Make([](Point p, float s) { return std::make_shared<Prop>(p, s); });
    };
    struct Case {
        Make make;
        std::string texture, frame;
    };
    const std::vector<Case> cases = {
        {make(std::type_identity<PhoneBooth>{}), images().phonebooth_layers(), "tc_phonebooth_layers_02"},
        {make(std::type_identity<Post>{}), images().phonebooth_layers(), "tc_phonebooth_layers_01"},
        {make(std::type_identity<Car>{}), images().cafe_layers(), "tc_cafe_layers_01"},
        {make(std::type_identity<Post_Train>{}), images().train_layers(), "tc_train_layers_04"},
        {make(std::type_identity<TrainLight>{}), images().train_layers(), "tc_train_layers_05"},
        {make(std::type_identity<props::Platform>{}), images().train_layers(), "tc_train_layers_03"},
        {make(std::type_identity<Garbage>{}), images().alley_layers(), "tc_alley_layers_02"},
        {make(std::type_identity<Post_Alley>{}), images().alley_layers(), "tc_alley_layers_03"},
        {make(std::type_identity<Car_Alley>{}), images().alley_layers(), "tc_alley_layers_01"},
        {make(std::type_identity<UsedParashooter>{}), images().used_parashooter(), "tc_background"},
    };
    for (const Case& c : cases) {
        // Position and width are the same for each prop, so any offset or scale a prop added of
        // its own would show up as a mismatch.
        auto prop = c.make({0.4f, -0.2f}, 0.6f);
        expectDraws(*prop, {{c.texture, c.frame, {0.4f, -0.2f}, 0.6f}});
    }
    // Train takes more arguments than a point and a width, so it can't go through the table. The
    // expected quad uses just the first two, {1, 0} and 2.
    Train train({1, 0}, 2, {0, 0}, 1, 1, {0, 0}, {2, 0}, 1);
    expectDraws(train, {{images().train_layers(), "tc_train_layers_01", {1, 0}, 2}});
}

TEST_F(PropDrawingTest, TheGetawayCarShowsItsMaskPictureWhenAsked) {
    CarTarvin car({0, 0}, 1.2f);
    EXPECT_FALSE(car.isMask());
    expectDraws(car, {{images().car_Tarvin(), "tc_background", {0, 0}, 1.2f}});
    // The flag swaps the texture alone: frame, place and width stay the same, and the same object
    // changes its picture on its next draw.
    car.setIsMask(true);
    expectDraws(car, {{images().car_Tarvin_mask(), "tc_background", {0, 0}, 1.2f}});
}

TEST_F(PropDrawingTest, AShotCarWithSomeoneInsideShowsBloodOnTheGlassAndTheBrokenWindow) {
    CarWithStickInside car({0.5f, 0.1f}, 1.0f);
    const std::string cafe = images().cafe_layers();
    // The same glass frame is expected three times at one place. The list counts draws, so leaving
    // out a repeat fails on the size check.
    const std::vector<Quad> whole = {{cafe, "tc_cafe_layers_03", {0.5f, 0.1f}, 1},
                                     {cafe, "tc_cafe_layers_05", {0.5f, 0.1f}, 1},
                                     {cafe, "tc_cafe_layers_05", {0.5f, 0.1f}, 1},
                                     {cafe, "tc_cafe_layers_05", {0.5f, 0.1f}, 1}};
    expectDraws(car, whole);
    car.gotShot();
    // Starting from a copy of the whole car proves that the shot adds quads after the old ones and
    // changes none of them. The blood lies 0.05 to the left of the car's anchor and 0.075 above
    // it, and the last frame covers it at the car's own place and width.
    std::vector<Quad> shot = whole;
    shot.push_back({images().hurt(), "tc_hurt_15", {0.45f, 0.175f}, 0.14f});  // the splash's last frame
    shot.push_back({cafe, "tc_cafe_layers_04", {0.5f, 0.1f}, 1});
    expectDraws(car, shot);
    EXPECT_TRUE(car.isShot());
}

TEST_F(PropDrawingTest, AShotStreetRacerShowsAHoleAndACrackInItsWindow) {
    const std::string night = images().cafe_layers_night();
    // Both cars stand at the origin, so the expected positions of the hole and the crack are the
    // offsets themselves. The crack is drawn second, over the hole, at the same point.
    CarStreetRacer side({0, 0}, 2.0f);
    expectDraws(side, {{night, "tc_cafe_layers_night_06", {0, 0}, 2}});
    side.gotShot();
    expectDraws(side, {{night, "tc_cafe_layers_night_06", {0, 0}, 2},
                       {night, "tc_cafe_layers_night_02", {0.43f, 0.08f}, 0.14f},
                       {night, "tc_cafe_layers_night_07", {0.43f, 0.08f}, 0.08f}});
    CarStreetRacerBack back({0, 0}, 1.0f);
    back.gotShot();
    expectDraws(back, {{night, "tc_cafe_layers_night_04", {0, 0}, 1},
                       {night, "tc_cafe_layers_night_02", {0.62f, 0.05f}, 0.042f},
                       {night, "tc_cafe_layers_night_07", {0.62f, 0.05f}, 0.022f}});
}

TEST_F(PropDrawingTest, TheHerosPhoneBoothDrawsItsLayersByItsFlags) {
    const std::string sheet = images().superman_layers();
    // With this size s / 84 is 0.01, so the layer widths below come to 1.45, 0.25 and 0.14.
    const float s = 0.84f;
    Phone_Superman booth({0, 0}, s);
    const std::vector<Quad> shut = {{sheet, "tc_phone_Superman_06", {-0.015f, -0.01f}, s * 145 / 84},
                                    {sheet, "tc_phone_Superman_07", {0, 0}, s},
                                    {sheet, "tc_phone_Superman_04", {-0.06f, -0.048f}, s * 25 / 84}};
    expectDraws(booth, shut);
    booth.setEntreaberta(true);
    std::vector<Quad> ajar = shut;
    ajar.push_back({sheet, "tc_phone_Superman_02", {0.025f, -0.05f}, s * 14 / 84});
    expectDraws(booth, ajar);

    // The ajar flag is still set here, yet one strip is expected: this flag replaces the whole
    // stack of layers instead of adding to it.
    booth.setCobrirReacao(true);
    graphics->clearCalls();
    booth.draw();
    auto strips = graphics->strips();
    ASSERT_EQ(strips.size(), 1u);  // the left half of the booth
    const FrameRecord& f = FrameRegistry::shared().frame("tc_phone_Superman_07");
    // expectDraws() compares whole frames, so the cut one is checked by hand. The right-hand
    // corners move left by the anchor offset: a frame from u 0 to 0.4 with its anchor at 0.2 is
    // drawn from 0 to 0.2.
    EXPECT_EQ(strips[0].uv, (std::vector<float>{f[0], f[1], f[2], f[3], f[4] - f[8], f[5], f[6] - f[8], f[7]}));
    FrameRecord half = f;
    half[4] -= f[8];
    half[6] -= f[8];
    // The cut frame is anchored in its own middle, 0.1 in the example above, and is drawn half as
    // wide as the booth.
    half[8] = f[8] / 2;
    expectQuad(strips[0].xy, half, {-0.073f, 0}, s / 2);

    // Both earlier flags remain set, so drawing nothing shows that this one outranks them.
    booth.setInvisivel(true);
    expectDraws(booth, {});
}

TEST_F(PropDrawingTest, TheBoothsDoorsHideAndOpen) {
    const std::string sheet = images().superman_layers();
    PhoneDoor_Superman doors({0.2f, 0}, 0.84f);
    // Relative to the doors' position this is (-0.06, -0.048) and 0.25 wide, the same as the frame
    // 04 layer of a booth of size 0.84.
    const Quad left{sheet, "tc_phone_Superman_04", {0.14f, -0.048f}, 0.25f};
    const Quad right{sheet, "tc_phone_Superman_03", {0.21f, -0.05f}, 0.23f};
    expectDraws(doors, {left, right});
    // Opening removes the right door only. The left one has a flag of its own, and both must be
    // set before nothing is drawn.
    doors.setAberta(true);
    expectDraws(doors, {left});
    doors.setEsconderEsquerda(true);
    expectDraws(doors, {});
}

TEST_F(PropDrawingTest, TheSceneDrawsItsPropsInTheDrawListsOrder) {
    Level level;
    // The index is a place in the draw list, and inserting moves later entries back. The bin goes
    // to 0, the booth takes 0 and pushes the bin to 1, and the car lands at 2, so the order is
    // booth, bin, car.
    level.addObstacleAtIndex(std::make_shared<Garbage>(Point{0, 0}, 0.3f), 0);
    level.addObstacleAtIndex(std::make_shared<PhoneBooth>(Point{1, 0}, 0.5f), 0);  // behind the bin
    level.addObstacleAtIndex(std::make_shared<Car>(Point{-1, 0}, 0.8f), 2);        // in front of both
    graphics->clearCalls();
    level.draw();
    std::vector<std::string> textures;
    for (const auto& s : graphics->strips()) textures.push_back(graphics->textureName(s.texture));
    // The background first, then the props back to front, then the window frame's two rectangles.
    ASSERT_GE(textures.size(), 4u);
    // Entry 0 is the background, so the three props are entries 1 to 3. The size check above keeps
    // begin() + 4 inside the vector.
    EXPECT_EQ(std::vector<std::string>(textures.begin() + 1, textures.begin() + 4),
              (std::vector<std::string>{images().phonebooth_layers(), images().alley_layers(), images().cafe_layers()}));
}

}  // namespace
}  // namespace qm
