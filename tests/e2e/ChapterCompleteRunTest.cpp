// A chapter completed in the real executable on the small phone, the four-inch
// phone and the tablet: chapter 1 won to its panel with its stars and star
// money; a lost mission bought back with the retry product, replayed and won,
// the panel again with the star money paid once net, the same on a second run;
// MENU to the map's first-completion step; and the weekly mission won on two
// launches of one weekly cycle paying its reward once. Set QM_KEEP_SHOTS to a
// folder to have each run drawn and its last frame kept there (drawing every
// frame makes a run some twenty times slower, so it is not done otherwise).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Value.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/services/ConfigController.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

constexpr const char* kDevices[] = {"iphone4", "iphone5", "ipad3"};
constexpr int kToResult = 480;  // frames from a mission's load to its result screen taking clicks
constexpr int kBriefingRead = 300;

using Step = test::ScriptStep;

class ChapterCompleteRunTest : public ::testing::Test {
protected:
    // The fixtures' steps one after the other, each followed by its tap and a second to load; the
    // first starts `start` frames into the run.
    std::string script(const std::vector<Step>& steps, const std::string& folder = "story", int start = 0) {
        const auto file = dir.path() / ("input" + std::to_string(++files_) + ".json");
        frames_ = test::writeStepScript(file, steps, folder, start);
        return file.string();
    }
    test::GameRun run(const std::string& device, const std::string& data, const std::string& input, int chapter,
                      int mission, const std::string& more = "", const std::string& moreSettings = "") {
        const auto settings = dir.path() / "approve.json";
        EXPECT_TRUE(atomicWriteFile(settings, R"({"store.paymentPolicy": "approve")" + moreSettings + "}"));
        test::GameRun game = test::runGame(
            "--headless --seed 3 --device " + device + " --data-dir '" + (dir.path() / data).string() +
            "' --settings '" + settings.string() + "' --chapter " + std::to_string(chapter) + " --mission " +
            std::to_string(mission) + " --frames " + std::to_string(frames_) + " --input '" + input + "'" + more);
        EXPECT_EQ(game.exitCode, 0) << game.output;
        return game;
    }
    // The screenshot option for a run, when QM_KEEP_SHOTS names a folder to keep them in.
    static std::string keptShot(const std::string& name) {
        const auto keep = test::keptShotsFolder();
        return keep ? " --screenshot '" + (*keep / (name + ".png")).string() + "'" : "";
    }
    // The special rating pop-up's stages, each run on its device from a fresh record.
    void playRatingStages(const std::vector<std::pair<std::string, std::string>>& runs);
    static bool says(const test::GameRun& game, const std::string& text) {
        return game.output.find(text) != std::string::npos;
    }
    int starsOf(const std::string& data) {
        int stars = 0;
        test::readStoredRecord(dir.path() / data, [&stars](const RecordsManager& record) {
            for (const auto& chapter : record.chapters())
                if (chapter->number() >= 1 && chapter->number() <= 13) stars += chapter->nStars();
        });
        return stars;
    }

    test::TempDir dir;
    int frames_ = 0;

private:
    int files_ = 0;
};

// Started at mission 5 of a prepared record: the run's stars are those of no loss.
TEST_F(ChapterCompleteRunTest, ChapterOnesLastMissionWonShowsThePanelWithStarsAndStarMoney) {
    const std::string input = script({{"kaldo_win.json", kToResult, "bt_next"}});
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string data = std::string("panel-") + device;
        ASSERT_TRUE(test::writePreparedRecord(dir.path() / data, [](RecordsManager& record) {
            for (int mission = 1; mission <= 4; ++mission) record.chapters()[0]->setHighestLevelBeaten(mission);
        }));
        test::GameRun game = run(device, data, input, 1, 5, keptShot(std::string("chapter-complete-") + device));
        EXPECT_TRUE(says(game, "chapter complete: chapter 1, 3 stars this run, 500 star money, retry for none"))
            << game.output;
        EXPECT_EQ(test::resultLine(game.output)["money"], "700");
        EXPECT_EQ(test::resultLine(game.output)["screen"], "FimDaFaseViewController");
    }
}

// Mission 2 lost twice (two stars), bought back, replayed and won: three stars, paid once.
TEST_F(ChapterCompleteRunTest, ALostMissionsRetryReplaysItAndThePanelPaysTheStarsOnce) {
    std::vector<Step> steps = {{"ponzi_win.json", kToResult, "bt_next"},
                               {"meeting_friend_shot.json", kToResult, "bt_retry"},
                               {"meeting_friend_shot.json", kToResult, "bt_retry"},
                               {"meeting_win.json", kToResult, "bt_next"},
                               {"walk_win.json", 880, "bt_next"},
                               {"poker_win.json", kToResult, "bt_next"},
                               {"kaldo_win.json", kToResult, "bt_next"},
                               {nullptr, 60, "bt_retry2"},
                               {"meeting_win.json", kToResult, "bt_next"},
                               {nullptr, 60, "bt_menuChapterComplete"}};
    const std::string input = script(steps);
    // The second run's first loss is the seventh mission played: the gun offer comes first and is closed.
    steps[1] = {"meeting_friend_shot.json", kToResult, "bt_back_weapon"};
    steps.insert(steps.begin() + 2, Step{nullptr, 0, "bt_retry"});
    const std::string again = script(steps);
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string data = std::string("retry-") + device;
        test::GameRun first = run(device, data, input, 1, 1);
        EXPECT_TRUE(says(first, "chapter complete: chapter 1, 2 stars this run, 350 star money, retry for 2")) << first.output;
        EXPECT_TRUE(says(first, "quietmeridian.kelptide.retry bought"));
        EXPECT_TRUE(says(first, "chapter complete: chapter 1, 3 stars this run, 500 star money, retry for none"));
        EXPECT_TRUE(says(first, "chapter 1 completed for the first time, announced on the map"));
        auto line = test::resultLine(first.output);
        EXPECT_EQ(line["screen"], "WorldViewController");
        EXPECT_EQ(line["money"], "700");  // 200 and the three stars' 500, the two stars' 350 taken back
        EXPECT_EQ(starsOf(data), 3);

        // Again on that record: the stars are paid; the later completion takes the interstitial step.
        test::GameRun second = run(device, data, again, 1, 1);
        EXPECT_TRUE(says(second, "chapter complete: chapter 1, 2 stars this run, 0 star money, retry for 2"))
            << second.output;
        EXPECT_TRUE(says(second, "chapter complete: chapter 1, 3 stars this run, 0 star money, retry for none"));
        EXPECT_TRUE(says(second, "chapter 1 completed again, the map's interstitial step"));
        const int more = std::stoi(test::resultLine(second.output)["money"]) - 700;
        EXPECT_GE(more, 0);
        EXPECT_LT(more, 350);  // only the missions' achievements, never the stars again
        EXPECT_EQ(starsOf(data), 3);
    }
}

// Installed days ago with twelve stars: inside the first weekly cycles, whose reward is
// every chapter opened. The second launch of the same cycle pays nothing.
TEST_F(ChapterCompleteRunTest, TheWeeklyMissionWonTwiceInACyclePaysOnce) {
    const std::string input = script({{"weekly_mansion_win.json", 900, "bt_next"}}, "events");
    for (const char* device : kDevices) {
        SCOPED_TRACE(device);
        const std::string data = std::string("weekly-") + device;
        ASSERT_TRUE(test::writePreparedRecord(dir.path() / data, [](RecordsManager& record) {
            record.setShouldAksRating(false);  // no rating alert over the panel
            for (int c = 0; c < 4; ++c) record.chapters()[size_t(c)]->setNStars(3);
        }));
        const double threeDaysAgo = RealClock().now() - kReferenceDateOffset - 3 * 86400.0;
        ASSERT_TRUE(test::writePreparedRetention(dir.path() / data, [threeDaysAgo](UserRetentionManager& retention) {
            Value::Dictionary coder;
            retention.encodeWithCoder(coder);
            coder["timeInstalledApp"] = Value(Value::Date{threeDaysAgo});
            retention.initWithCoder(Value(coder));
        }));
        test::GameRun first = run(device, data, input, 18, 5, keptShot(std::string("weekly-complete-") + device));
        EXPECT_TRUE(says(first, "weekly: the reward of kind 0 is paid")) << first.output;
        test::readStoredRecord(dir.path() / data, [](const RecordsManager& record) {
            EXPECT_EQ(record.weekly_status(), 2);
            EXPECT_TRUE(record.shouldUnlockAllChapters());
        });

        test::GameRun second = run(device, data, input, 18, 5);
        EXPECT_TRUE(says(second, "weekly: this cycle's reward was paid already")) << second.output;
        EXPECT_FALSE(says(second, "is paid"));
        EXPECT_EQ(starsOf(data), 12);
        EXPECT_EQ(test::resultLine(second.output)["screen"], "FimDaFaseViewController");
    }
}

// The special rating pop-up after a win in chapter 2, mission 2: the pop-up's A/B group
// served with a configuration whose special-rating version is above the game's.
void ChapterCompleteRunTest::playRatingStages(const std::vector<std::pair<std::string, std::string>>& runs) {
    test::LoopbackHttpServer http;
    http.server().Get(std::string("/") + ABTestManagerSniper::kDocumentPath,
                      [](const httplib::Request&, httplib::Response& response) {
                          response.set_content(
                              R"({"kABTest_specialRatingPopup": {"percentage": {"2": 100}, "version": 1}})",
                              "application/json");
                      });
    http.server().Get(std::string("/") + ConfigController::kDocumentPath,
                      [](const httplib::Request&, httplib::Response& response) {
                          response.set_content(R"({"Rating": {"specialRatingVersion": "99.0"}})", "application/json");
                      });
    ASSERT_TRUE(http.start());
    const std::string settings = R"(, "publisher.freeBaseUrl": ")" + http.url("/") + "\"";
    struct Stage {
        const char* name;
        std::vector<Step> steps;
        const char* says;
    } stages[] = {
        {"stars", {{"stick_win.json", kToResult, "bt_rating3"}}, "rating: the special pop-up asks for stars"},
        {"review", {{"stick_win.json", kToResult, "bt_rating3"}, {nullptr, 0, "bt_rateYes"}}, "rating: 3 stars given"},
        {"write",
         {{"stick_win.json", kToResult, "bt_rating3"}, {nullptr, 0, "bt_rateYes"}, {nullptr, 0, "bt_writeReview"}},
         "rating: 3 stars given"},
        {"sent",
         {{"stick_win.json", kToResult, "bt_rating3"},
          {nullptr, 0, "bt_rateYes"},
          {nullptr, 0, "bt_writeReview"},
          {nullptr, 0, "bt_reviewYes"}},
         "rating: a review of 0 bytes sent"},
    };
    for (const auto& [device, name] : runs) {
        SCOPED_TRACE(device + " " + name);
        const Stage* stage = nullptr;
        for (const Stage& s : stages)
            if (name == s.name) stage = &s;
        ASSERT_NE(stage, nullptr);
        const std::string data = "rating-" + name + "-" + device;
        // The briefing is read for five seconds: the publisher's configuration, asked again four
        // seconds after the launch (the A/B groups' request had the connection), is in by the start.
        test::GameRun game =
            run(device, data, script(stage->steps, "story", kBriefingRead), 2, 2, keptShot(data), settings);
        // A later stage passes through the earlier ones.
        for (const Stage* earlier = stages; earlier <= stage; ++earlier)
            EXPECT_TRUE(says(game, earlier->says)) << earlier->name << "\n" << game.output;
        EXPECT_EQ(test::resultLine(game.output)["screen"], "FimDaFaseViewController");
        test::readStoredRecord(dir.path() / data,
                               [](const RecordsManager& record) { EXPECT_FALSE(record.shouldAksRating()); });
    }
}

// Every step on the four-inch phone: the stars alone, then through to the review sent.
TEST_F(ChapterCompleteRunTest, AWinInChapterTwoAsksForStarsAndAReview) {
    playRatingStages({{"iphone5", "stars"}, {"iphone5", "sent"}});
}

// The text entry, the tightest step, on the small phone and the tablet.
TEST_F(ChapterCompleteRunTest, TheReviewStepFitsTheSmallPhoneAndTheTablet) {
    playRatingStages({{"iphone4", "write"}, {"ipad3", "write"}});
}

}  // namespace
}  // namespace qm
