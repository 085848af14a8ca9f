// Every mission the table can make plays a few seconds on the recording backend
// with the art and sound made at build time, and names nothing the asset
// manifest lacks: textures it loads, frame tables its people and props draw,
// sounds it plays. New mission scripts join this test by being registered.
#include <gtest/gtest.h>

#include <set>

#include "core/Log.h"
#include "core/Paths.h"
#include "game/engine/GameLogic.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "support/AssetManifest.h"
#include "support/EngineTest.h"

namespace qm {
namespace {


struct Mission {
    int chapter, mission;
    std::string name;
};

// The cells of the mission table whose script is written, and the first cell
// (the practice range stands in while its script is not).
std::vector<Mission> playableMissions() {
    std::vector<Mission> out{{1, 1, "chapter 1 mission 1"}};
    for (int chapter = 1; chapter <= 98; ++chapter)
        for (int mission = 1; mission <= 12; ++mission) {
            auto name = LevelManager::levelClassNameFromIntAndChapter(mission, chapter);
            if (name && LevelFactory::shared().hasLevel(*name)) out.push_back({chapter, mission, *name});
        }
    return out;
}

class MissionAssetsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The real art, not the fixture's empty folder.
        Utils::setImageFolders({Paths::shared().generated() / "images"});
        sink = Log::addSink([this](LogLevel, const std::string& line) {
            if (line.find("has no atlas entry") != std::string::npos) defaultFrames.insert(line);
            if (line.find("cannot be used") != std::string::npos) badImages.insert(line);
        });
        GameAnalytics::setListener([this](const std::string& name, const Value&) {
            if (name == "Error happened on playing sound FX") ++missingSounds;
        });
    }
    void TearDown() override {
        GameAnalytics::setListener(nullptr);
        Log::removeSink(sink);
        EngineTest::TearDown();
    }

    int sink = 0;
    std::set<std::string> defaultFrames, badImages;
    int missingSounds = 0;
};

TEST_F(MissionAssetsTest, EveryPlayableMissionFindsItsArtFramesAndSoundsInTheManifest) {
    const Value& textures = test::assetManifest()["textures"];
    ASSERT_TRUE(textures.isDictionary());
    for (const Mission& m : playableMissions()) {
        SCOPED_TRACE(m.name + " (chapter " + std::to_string(m.chapter) + ", mission " + std::to_string(m.mission) + ")");
        defaultFrames.clear();
        missingSounds = 0;
        LevelManager::sharedLevelManager().goChapter(m.chapter);
        GameLogic::carregaFaseDoMundoReloadTextures(m.mission, m.chapter, true);
        GameLogic::startGame();
        frames(4 * 60);
        // A shot, so the scope, the reactions and the deaths draw too.
        GameLogic::touchesBeganAt(284, 160);
        frames(2);
        GameLogic::touchesEnded();
        frames(3 * 60);
        const auto& loaded = GameLogic::getTexturesArray();
        EXPECT_FALSE(loaded.empty());
        for (const std::string& file : loaded) {
            EXPECT_TRUE(textures.contains(test::textureStem(file))) << file << " is not in the asset manifest";
            EXPECT_TRUE(std::filesystem::exists(Paths::shared().generated() / "images" / file)) << file << " was not generated";
        }
        for (const auto& line : defaultFrames) ADD_FAILURE() << "a frame table the art lacks: " << line;
        EXPECT_EQ(missingSounds, 0) << "a sound was played that was not generated";
        for (const auto& effect : audio->effects())
            EXPECT_TRUE(std::filesystem::exists(effect.path)) << effect.path;
    }
    for (const auto& line : badImages) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace qm
