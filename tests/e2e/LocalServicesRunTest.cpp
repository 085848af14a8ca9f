// The game against the servers `scripts/services play` starts on loopback, served an A/B
// document of the test's own (the real-time runs are in tests/realtime).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/GameRun.h"
#include "support/LocalServices.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"
#include "support/TwoPlayerRunSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class LocalServicesRunTest : public ::testing::Test {
protected:
    fs::path script(const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    }

    test::TempDir dir;
    test::LoopbackNtpHosts ntpHosts;  // the written settings name 127.0.0.1 as well
};

// A third player, served an A/B document that puts every new player in the no-soft-currency
// mode and the fast-track test: chapter 5 on the map offers its fast track.
TEST_F(LocalServicesRunTest, AnAbDocumentWithAFullShareShowsItsOfferOnTheMap) {
    const auto documents = dir.path() / "documents";
    fs::create_directories(documents);
    for (const char* part : {"config", "crosspromo", "resources"})
        fs::copy(fs::path(QM_SERVER_DOCUMENTS) / part, documents / part, fs::copy_options::recursive);
    ASSERT_TRUE(atomicWriteFile(documents / "config" / "ab.json",
                                R"({"kABTest_NoSoftCurrencyMode": {"percentage": {"1": 100}, "version": 1},
                                    "kABTest_fastTrack": {"percentage": {"2": 100}, "version": 1}})"));
    test::LocalServices services(dir.path() / "offers", documents);
    ASSERT_TRUE(services.started()) << services.errors();
    const auto data = dir.path() / "third";
    ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
        for (int c = 0; c < 3; ++c) record.chapters()[size_t(c)]->setNStars(3);
    }));
    // The offer's accept button is tapped: the run stops with an error if it is not shown.
    const auto steps = script("offer", R"([{"frame": 90, "tap": "bt_play"}, {"frame": 130, "tap": "bt_chapter5"},
        {"frame": 160, "tap": "bt_fastTrack_offer_accept"}, {"frame": 190, "tap": "bt_fastTrack_attention_accept"}])");
    test::GameRun game = test::runGame("--headless --seed 5 --frames 220 --data-dir '" + data.string() + "' --settings '" +
                                       services.settingsFile() + "' --input '" + steps.string() + "'");
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(test::resultLine(game.output)["screen"], "ModeViewController") << game.output;
}

}  // namespace
}  // namespace qm
