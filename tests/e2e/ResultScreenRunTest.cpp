// The result screen clicked through in the real executable: NEXT after a win,
// RETRY after a loss, MENU and its warning, a whole chapter of wins paying its
// star money once, the weapon offer bought after a milestone loss, and the
// survival street's score panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Paths.h"
#include "core/Value.h"
#include "game/records/RecordsManager.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "support/GameRun.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// A story fixture's steps moved to start at `offset` frames, as JSON list items.
std::string storySteps(const std::string& fixture, int offset) {
    auto text = readFile(std::string(QM_FIXTURE_DIR) + "/story/" + fixture);
    EXPECT_TRUE(text) << fixture;
    const Value all = text ? parseJson(*text).value_or(Value::array()) : Value::array();
    std::string steps;
    for (const Value& step : all.asArray()) {
        Value moved = step;
        moved.set("frame", Value(int(step["frame"].asInt()) + offset));
        steps += (steps.empty() ? "" : ",") + toJson(moved);
    }
    return steps;
}

std::string tapAt(int frame, const std::string& outlet) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "tap": ")" + outlet + R"("})";
}

// Frames from a mission's load to its result screen taking clicks (the second of fade-in done).
constexpr int kToResult = 480;

class ResultScreenRunTest : public ::testing::Test {
protected:
    std::string script(const std::string& steps) {
        const auto file = dir.path() / ("input" + std::to_string(++files_) + ".json");
        EXPECT_TRUE(atomicWriteFile(file, "[" + steps + "]"));
        return " --input '" + file.string() + "'";
    }
    std::string common(const std::string& device, const std::string& data, int mission, int frames) {
        return "--headless --seed 3 --device " + device + " --data-dir '" + (dir.path() / data).string() +
               "' --chapter 1 --mission " + std::to_string(mission) + " --frames " + std::to_string(frames);
    }
    std::map<std::string, std::string> run(const std::string& arguments) {
        test::GameRun game = test::runGame(arguments);
        EXPECT_EQ(game.exitCode, 0) << game.output;
        return test::resultLine(game.output);
    }
    // The player record a run left in its data folder.
    Value storedRecord(const std::string& data) {
        Paths::shared().setDataDir(dir.path() / data);
        auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
        auto record = saver->recoverObjectWithKey(RecordsManager::kRecordKey);
        Paths::reset();
        return record.value_or(Value());
    }
    test::TempDir dir;

private:
    int files_ = 0;
};

TEST_F(ResultScreenRunTest, NextRetryAndMenuOnEveryScreenSize) {
    for (const char* device : {"iphone4", "iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const std::string won = storySteps("ponzi_win.json", 0);
        auto next = run(common(device, device, 1, kToResult + 40) + script(won + "," + tapAt(kToResult, "bt_next")));
        EXPECT_EQ(next["mission"], "2");
        EXPECT_EQ(next["level"], "Level_Meeting");
        EXPECT_EQ(next["state"], "1");  // at its briefing

        const std::string lost = storySteps("meeting_friend_shot.json", 0);
        auto again = run(common(device, device, 2, kToResult + 40) + script(lost + "," + tapAt(kToResult, "bt_retry")));
        EXPECT_EQ(again["mission"], "2");
        EXPECT_EQ(again["state"], "1");
        EXPECT_EQ(again["code"], "0");

        // MENU asks first; "Yes, lose progress" (Return) goes to the map.
        auto menu = run(common(device, device, 2, kToResult + 60) +
                        script(lost + "," + tapAt(kToResult, "bt_menuFailed") + R"(, {"frame": )" +
                               std::to_string(kToResult + 20) + R"(, "key": "confirm"})"));
        EXPECT_EQ(menu["screen"], "WorldViewController");
        EXPECT_EQ(menu["state"], "0");

        // The win and loss panels are looked at.
        for (const auto& [name, steps, mission] :
             {std::tuple{"win", won, 1}, std::tuple{"loss", lost, 2}}) {
            const auto shot = dir.path() / (std::string(device) + "-" + name + ".png");
            auto image = test::runGameForScreenshot(common(device, std::string(device) + name, mission, kToResult) +
                                                        script(steps),
                                                    shot);
            if (!image) break;  // no offscreen drawing here
            const uint8_t* corner = test::pixelOf(*image, 4, 4);
            EXPECT_GT(int(corner[0]) + int(corner[1]) + int(corner[2]), 600);  // the panel's light background
        }
    }
}

// Five wins in one run: three stars and their money on the chapter-complete
// panel, then back to the map; the same chapter won again pays nothing more.
TEST_F(ResultScreenRunTest, AChapterOfWinsPaysItsStarMoneyOnce) {
    const struct {
        const char* fixture;
        int frames;
    } missions[] = {{"ponzi_win.json", 480}, {"meeting_win.json", 480}, {"walk_win.json", 880},
                    {"poker_win.json", 480}, {"kaldo_win.json", 480}};
    std::string steps;
    int offset = 0;
    for (const auto& m : missions) {
        steps += (steps.empty() ? "" : ",") + storySteps(m.fixture, offset);
        offset += m.frames;
        steps += "," + tapAt(offset, "bt_next");
        offset += 60;
    }
    steps += "," + tapAt(offset, "bt_menuChapterComplete");
    auto first = run(common("iphone5", "chapter", 1, offset + 20) + script(steps));
    EXPECT_EQ(first["screen"], "WorldViewController");
    EXPECT_EQ(first["money"], "700");  // 200 to start with, 500 for three stars
    const Value record = storedRecord("chapter");
    bool secondOpen = false;
    for (const Value& chapter : record["chapters"].asArray())
        if (chapter["number"].asInt() == 2) secondOpen = chapter["isUnlocked"].asBool();
    EXPECT_TRUE(secondOpen);
    // Again on the same record: the stars were paid; only the missions' achievements
    // (open now that the chapter has stars) pay a little.
    auto second = run(common("iphone5", "chapter", 1, offset - 40) + script(steps));
    EXPECT_EQ(second["stars"], "3");
    EXPECT_EQ(second["mission"], "5");
    const int more = std::stoi(second["money"]) - 700;
    EXPECT_GT(more, 0);
    EXPECT_LT(more, 500);
}

// With five missions played a loss is the seventh: the offer comes, and the gun bought stays bought.
TEST_F(ResultScreenRunTest, AMilestoneLossOffersAGunThatCanBeBought) {
    for (const char* data : {"offer", "look"}) {
        Paths::shared().setDataDir(dir.path() / data);
        auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
        ASSERT_TRUE(saver->saveObjectWithKey(Value(Value::Dictionary{{"levelsPlayed", Value(6)}}),
                                             RecordsManager::kRecordKey));
        Paths::reset();
    }
    const auto approve = dir.path() / "approve.json";
    ASSERT_TRUE(atomicWriteFile(approve, R"({"store.paymentPolicy": "approve"})"));
    const std::string lost = storySteps("meeting_friend_shot.json", 0);

    const auto shot = dir.path() / "offer.png";
    test::runGameForScreenshot(common("iphone5", "look", 2, kToResult) + script(lost), shot);

    auto bought = run(common("iphone5", "offer", 2, kToResult + 60) + " --settings '" + approve.string() + "'" +
                      script(lost + "," + tapAt(kToResult, "bt_weapon")));
    EXPECT_EQ(bought["screen"], "FimDaFaseViewController");
    Value record = storedRecord("offer");
    EXPECT_EQ(record["levelsPlayed"].asInt(), 7);
    EXPECT_TRUE(record["unlocked_psycho"].asBool());

    // The next run still owns it and is offered it no more.
    auto later = run(common("iphone5", "offer", 2, kToResult) + script(lost));
    EXPECT_EQ(later["state"], "5");
    record = storedRecord("offer");
    EXPECT_TRUE(record["unlocked_psycho"].asBool());
    EXPECT_EQ(record["levelsPlayed"].asInt(), 8);
}

// The survival street's end: its score panel with the score and the best, the best
// saved; a later run shows that best, and the panel's RETRY and MENU work.
TEST_F(ResultScreenRunTest, ASurvivalRunEndsOnItsScorePanel) {
    auto survival = [this](const char* fixture, int frames, const std::string& data, const std::string& more) {
        const std::string steps = storySteps("../events/" + std::string(fixture), 0);
        return "--headless --seed 3 --device iphone5 --data-dir '" + (dir.path() / data).string() +
               "' --chapter 14 --mission 1 --frames " + std::to_string(frames) + script(steps + more);
    };
    test::GameRun first = test::runGame(survival("endless_first_sniper.json", 2300, "kept", ""));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto ended = test::resultLine(first.output);
    EXPECT_EQ(ended["screen"], "FimDaFaseViewController");
    EXPECT_EQ(ended["code"], "19");
    EXPECT_NE(first.output.find("survival result: 2 pts, New High Score!"), std::string::npos) << first.output;
    EXPECT_EQ(storedRecord("kept")["infinity_maxScore"].asInt(), 2);

    // No shot this time: the panel shows the best kept; RETRY starts the street again.
    test::GameRun second =
        test::runGame(survival("endless_no_shot.json", 1060, "kept", "," + tapAt(1040, "bt_infinity_retry")));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("survival result: 0 pts, Best Score: 2 pts"), std::string::npos) << second.output;
    auto again = test::resultLine(second.output);
    EXPECT_EQ(again["screen"], "MissionViewController");
    EXPECT_EQ(again["level"], "Level_Endless");
    EXPECT_EQ(again["code"], "0");
    EXPECT_EQ(again["best"], "2");
    EXPECT_EQ(storedRecord("kept")["infinity_maxScore"].asInt(), 2);

    auto menu = run(survival("endless_no_shot.json", 1060, "menu", "," + tapAt(1040, "bt_infinity_menu")));
    EXPECT_EQ(menu["screen"], "WorldViewController");

    // The panel is looked at.
    const auto shot = dir.path() / "survival.png";
    auto image = test::runGameForScreenshot(survival("endless_first_sniper.json", 2300, "look", ""), shot);
    if (!image) return test::missingGl();
    const uint8_t* corner = test::pixelOf(*image, 4, 4);
    EXPECT_GT(int(corner[0]) + int(corner[1]) + int(corner[2]), 600);  // the screen's light background
}

}  // namespace
}  // namespace qm
