/*
 * Follows a mission's image files from the level's list into numbered texture slots.
 * reloadTextures() takes over the list, and the texture itself is created when its slot is first
 * bound, from pixels decoded ahead or read at that moment. The tests watch this through the
 * recorded graphics calls and tell images apart by width and height. Textures outlive a reload
 * when the same file stays in the same slot; otherwise they are deleted, as they all are on
 * leaving the mission.
 */
#include "game/engine/GameLogic.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "game/engine/ImageManager.h"
#include "game/engine/Level.h"
#include "game/engine/LevelManager.h"
#include "support/DrawingTest.h"

namespace qm {
namespace {

using Kind = GraphicsCall::Kind;

struct ListedLevel : Level {
    std::vector<std::string> list;
    // The list order decides the slots: entry 0 goes to slot 0, which also serves names that
    // aren't listed.
    std::vector<std::string> texturesArray() const override { return list; }
};

class GameLogicTexturesTest : public test::DrawingTest {
protected:
    // Sets the level directly, without the level manager, and then reloads. The order matters
    // because the reload asks the current level for its list.
    void loadMission(std::vector<std::string> list) {
        auto level = std::make_shared<ListedLevel>();
        level->list = std::move(list);
        GameLogic::setLevel(level);
        GameLogic::reloadTextures();
    }
    std::vector<std::string> boundNames() {
        std::vector<std::string> names;
        // Covers the binds recorded since the last clearCalls(). Binding no texture shows up as an
        // empty name.
        for (const auto& c : graphics->callsOf(Kind::BindTexture)) names.push_back(c.textureName);
        return names;
    }
};

TEST_F(GameLogicTexturesTest, AListedFileBecomesATextureInItsSlotAtItsFirstBind) {
    writeImage("aim_07.png", 8, 4);
    writeImage("hurt.png", 2, 2, 0, 0, 255, 128);
    loadMission({"aim_07.png", "hurt.png"});
    // Loading creates nothing on the graphics side; it records the names and sets the blending.
    EXPECT_TRUE(graphics->callsOf(Kind::CreateTexture).empty());
    EXPECT_EQ(GameLogic::getTexturesArray(), (std::vector<std::string>{"aim_07.png", "hurt.png"}));
    EXPECT_EQ(graphics->blend(), BlendMode::Premultiplied);

    // Made inside a frame that draws with another blending: the frame's state stays as it was.
    graphics->setBlend(BlendMode::Alpha);
    // The second file is bound first, so its texture has to land in slot 1 by its place in the
    // list and not by the order of use.
    GameLogic::bindTexture("hurt.png");
    auto created = graphics->callsOf(Kind::CreateTexture);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].textureName, "hurt.png");
    EXPECT_EQ(created[0].args, (std::vector<float>{2, 2}));
    EXPECT_EQ(GameLogic::getTextureNameAtIndex(1), created[0].texture);
    EXPECT_EQ(boundNames().back(), "hurt.png");
    EXPECT_EQ(graphics->blend(), BlendMode::Alpha);

    // Binding the same name again adds no texture, while the bind by index creates the one for
    // slot 0 just as a bind by name would.
    GameLogic::bindTexture("hurt.png");
    GameLogic::bindTextureAtIndex(0);
    created = graphics->callsOf(Kind::CreateTexture);
    ASSERT_EQ(created.size(), 2u);  // each file once
    EXPECT_EQ(created[1].textureName, "aim_07.png");
    EXPECT_EQ(created[1].args, (std::vector<float>{8, 4}));
    EXPECT_EQ(GameLogic::getTextureNameAtIndex(0), created[1].texture);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GameLogicTexturesTest, ANewMissionDropsThePreviousOnesDecodingOfItsFirstSlot) {
    writeImage("bg.png", 8, 4);
    writeImage("next_bg.png", 4, 4);
    loadMission({"bg.png", "hurt.png"});  // its first slot starts decoding as it loads
    loadMission({"next_bg.png", "hurt.png"});
    // Both missions use slot 0 for different files. Were the first decoding handed over, the
    // texture would be 8 by 4 instead of 4 by 4.
    GameLogic::bindTexture("next_bg.png");
    auto created = graphics->callsOf(Kind::CreateTexture);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].textureName, "next_bg.png");
    EXPECT_EQ(created[0].args, (std::vector<float>{4, 4}));
}

TEST_F(GameLogicTexturesTest, SheetsDecodedAheadGoToTheNextMissionAndItsFirstFrameDropsTheRest) {
    ImageManager& images = ImageManager::sharedImageManager();
    const std::string hotel = images.hotel(), standing = images.standing();
    writeImage(hotel, 8, 4);
    writeImage(standing, 8, 4);
    GameLogic::decodeCommonSheetsAhead();  // the loading cover goes up
    // Decoding runs on pool threads. Without this wait it might read the files after they are
    // rewritten below, and the sizes would no longer tell the two cases apart.
    test::waitForQueuedPoolWork();
    // From here on 8 by 4 means pixels decoded ahead and 2 by 2 means the file was read later.
    writeImage(hotel, 2, 2);  // the files change once decoded
    writeImage(standing, 2, 2);
    GameLogic::drawFrame();  // the cover's frame, before any mission: nothing dropped

    loadMission({hotel, standing});
    GameLogic::bindTexture(hotel);
    // Ends the life of the sheets decoded ahead: the one bound before this frame has been used,
    // the other is let go and must be read again from its file.
    GameLogic::drawFrame();  // the mission's first frame: what it did not bind goes
    GameLogic::bindTexture(standing);
    auto created = graphics->callsOf(Kind::CreateTexture);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].textureName, hotel);
    EXPECT_EQ(created[0].args, (std::vector<float>{8, 4})) << "decoded ahead";
    EXPECT_EQ(created[1].textureName, standing);
    EXPECT_EQ(created[1].args, (std::vector<float>{2, 2})) << "decoded at its bind";
}

TEST_F(GameLogicTexturesTest, MissingCorruptTruncatedAndEmptyImagesDrawThePlaceholder) {
    writeImage("good.png", 4, 4);
    auto good = readFile(images->path() / "good.png");
    ASSERT_TRUE(good);
    // As long as a real image but with no valid content, so the decoder has to reject it by its
    // bytes and not by its size.
    writeBytes("corrupt.png", std::string(good->size(), 'x'));
    writeBytes("truncated.png", good->substr(0, good->size() / 2));
    writeBytes("empty.png", "");
    const std::vector<std::string> names{"missing.png", "corrupt.png", "truncated.png", "empty.png"};
    loadMission(names);
    for (const auto& name : names) GameLogic::bindTexture(name);
    auto created = graphics->callsOf(Kind::CreateTexture);
    ASSERT_EQ(created.size(), 4u);
    for (int slot = 0; slot < 4; ++slot) {
        // Even a file that can't be read yields a real texture, a 64 by 64 placeholder, so drawing
        // goes on with something bound.
        EXPECT_NE(GameLogic::getTextureNameAtIndex(slot), 0u) << slot;
        EXPECT_EQ(created[size_t(slot)].args, (std::vector<float>{64, 64})) << "placeholder in slot " << slot;
    }
    for (const auto& name : names) EXPECT_TRUE(loggedErrorContaining(name)) << name;
}

TEST_F(GameLogicTexturesTest, BindingSkipsTheCurrentTextureAndSendsUnlistedOnesToSlotZero) {
    loadMission({"aim_07.png", "blood_ground.png", "hurt.png"});
    // Drops whatever the load recorded, so that the list below holds just the four binds of this
    // test.
    graphics->clearCalls();
    GameLogic::bindTexture("hurt.png");
    GameLogic::bindTexture("hurt.png");  // already bound: nothing
    GameLogic::bindTexture("park.png");  // not in the mission: slot 0
    GameLogic::bindTexture("hurt.png");  // bound again for real after the slot-0 bind
    // Four requests give three binds: the repeated one is skipped, and park.png binds slot 0,
    // which holds aim_07.png.
    EXPECT_EQ(boundNames(), (std::vector<std::string>{"hurt.png", "aim_07.png", "hurt.png"}));

    // Some other drawing bound a texture in between: the mission's bind is not skipped.
    graphics->clearCalls();
    // Goes past GameLogic straight to the graphics object. The skip therefore has to depend on
    // what is bound there, not merely on the last name GameLogic was asked for.
    graphics->bindTexture(0);
    GameLogic::bindTexture("hurt.png");
    EXPECT_EQ(boundNames(), (std::vector<std::string>{"", "hurt.png"}));
}

TEST_F(GameLogicTexturesTest, OverLongListsAreCutAtTwentyFiveSlots) {
    std::vector<std::string> list;
    for (int i = 0; i < 30; ++i) list.push_back(std::to_string(i) + ".png");
    loadMission(list);
    EXPECT_EQ(GameLogic::getTexturesArray().size(), 25u);
    EXPECT_TRUE(loggedErrorContaining("30 textures"));
    for (const auto& name : list) GameLogic::bindTexture(name);  // the last five go to slot 0
    // One texture per slot: the names 25.png to 29.png were cut from the list, and slot 0 already
    // has its texture when they fall back to it.
    EXPECT_EQ(graphics->callsOf(Kind::CreateTexture).size(), 25u);
    // Slots run from 0 to 24, so 25 is the first index out of range. It is refused with a logged
    // error.
    GameLogic::loadTextureAtIndex("extra.png", 25);
    EXPECT_TRUE(loggedErrorContaining("slot 25"));
}

TEST_F(GameLogicTexturesTest, ARetryKeepsTheTexturesOfItsFilesAndLeavingDeletesThem) {
    writeImage("a.png", 4, 4);
    writeImage("b.png", 4, 4);
    // No later.png has been written yet, so slot 2 gets the placeholder. The other two get their
    // own images.
    loadMission({"a.png", "b.png", "later.png"});
    for (const char* name : {"a.png", "b.png", "later.png"}) GameLogic::bindTexture(name);
    const TextureId a = GameLogic::getTextureNameAtIndex(0);
    EXPECT_EQ(graphics->liveTextureCount(), 3u);

    // The same mission again: its textures stay, but the placeholder's file is read again.
    writeImage("later.png", 2, 2);
    graphics->clearCalls();
    loadMission({"a.png", "b.png", "later.png"});
    for (const char* name : {"a.png", "b.png", "later.png"}) GameLogic::bindTexture(name);
    auto created = graphics->callsOf(Kind::CreateTexture);
    // Just the placeholder's slot is created anew; the other two keep their textures and need no
    // decoding.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].textureName, "later.png");
    EXPECT_EQ(created[0].args, (std::vector<float>{2, 2}));
    EXPECT_EQ(GameLogic::getTextureNameAtIndex(0), a);
    // Still three, so the old placeholder was deleted when the real image took over its slot.
    EXPECT_EQ(graphics->liveTextureCount(), 3u);

    // Another mission: what it does not list in the same slot goes.
    loadMission({"a.png", "c.png"});
    // a.png keeps slot 0, the textures of slots 1 and 2 are deleted, and c.png has none yet
    // because it hasn't been bound.
    EXPECT_EQ(graphics->liveTextureCount(), 1u);
    EXPECT_EQ(GameLogic::getTextureNameAtIndex(0), a);
    GameLogic::termina(true);
    EXPECT_EQ(graphics->liveTextureCount(), 0u);
    EXPECT_EQ(GameLogic::getCurrentState(), 0);
}

}  // namespace
}  // namespace qm
