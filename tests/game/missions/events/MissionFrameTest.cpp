// What the engine asks of every mission script: making one (as the achievement
// lists and the unlock rules do) sends and writes nothing; its first-play work
// runs once, when play begins; its texture list fits the 25 texture slots and
// names only textures of the asset manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/engine/GameLogic.h"
#include "game/engine/Level.h"
#include "game/engine/LevelFactory.h"
#include "game/engine/LevelManager.h"
#include "game/records/RecordsManager.h"
#include "support/AssetManifest.h"
#include "support/StoryMissionTest.h"

namespace qm {
namespace {

constexpr int kWeekly = 18;

class MissionFrameTest : public test::StoryMissionTest {
protected:
    void TearDown() override {
        LevelManager::clearWeeklyChoices();
        StoryMissionTest::TearDown();
    }
    // Every written script of the table, the weekly chapter under each of its sets.
    template <class Visit>
    void eachWrittenCell(Visit visit) {
        for (int set : {0, 1, 2}) {
            LevelManager::setWeeklyRewardDif(set);
            for (int chapter = 1; chapter <= 19; ++chapter) {
                if (set != 0 && chapter != kWeekly) continue;
                for (int mission = 1; mission <= 5; ++mission) {
                    auto name = LevelManager::levelClassNameFromIntAndChapter(mission, chapter);
                    if (name && LevelFactory::shared().hasLevel(*name)) visit(chapter, mission, *name);
                }
            }
        }
    }
};

TEST_F(MissionFrameTest, MakingAScriptSendsAndWritesNothing) {
    int made = 0;
    eachWrittenCell([&](int chapter, int mission, const std::string& name) {
        SCOPED_TRACE(name);
        auto level = LevelManager::levelFromIntAndChapter(mission, chapter);
        ASSERT_TRUE(level);
        EXPECT_FALSE(level->missionStarted());
        ++made;
    });
    EXPECT_GE(made, 17);  // chapters 1 and 2 and the seven weekly scenes
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_TRUE(storedRecord().isNull());  // no save either
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().alreadyPlayed_ponzi());
}

TEST_F(MissionFrameTest, TheFirstPlayWorkRunsOnceWhenPlayBegins) {
    LevelManager::sharedLevelManager().goChapter(1);  // loaded, at its briefing
    EXPECT_EQ(std::count(events.begin(), events.end(), "Jogou 1a vez fase Ponzi"), 0);
    EXPECT_FALSE(RecordsManager::sharedRecordsManager().alreadyPlayed_ponzi());
    GameLogic::startGame();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Jogou 1a vez fase Ponzi"), 1);
    EXPECT_TRUE(storedRecord()["alreadyPlayed_ponzi"].asBool());
    EXPECT_TRUE(GameLogic::getLevel()->missionStarted());

    // Once per script, whatever starts it again.
    struct Counting : Level {
        int started = 0;
        void missionDidStart() override { ++started; }
    };
    auto counting = std::make_shared<Counting>();
    counting->startMission();
    counting->startMission();
    EXPECT_EQ(counting->started, 1);
}

TEST_F(MissionFrameTest, EveryScriptListsAtMost25TexturesAllInTheManifest) {
    const Value& manifest = test::assetManifest()["textures"];
    ASSERT_TRUE(manifest.isDictionary());
    for (int kind : {0, 1, 2}) {
        LevelManager::setWeeklyRewardTarget(kind);
        std::set<std::string> seen;
        eachWrittenCell([&](int chapter, int mission, const std::string& name) {
            if (!seen.insert(name).second) return;
            SCOPED_TRACE(name + " kind " + std::to_string(kind));
            LevelManager::sharedLevelManager().goChapter(chapter);
            LevelManager::sharedLevelManager().setLevel(mission);
            GameLogic::carregaFaseDoMundoReloadTextures(mission, chapter, true);
            const auto textures = GameLogic::getLevel()->texturesArray();
            EXPECT_LE(textures.size(), 25u);
            for (const auto& file : textures)
                EXPECT_TRUE(manifest.contains(test::textureStem(file))) << file << " is not in the asset manifest";
        });
    }
}

}  // namespace
}  // namespace qm
