// The cross-promotion through the real executable, against a loopback
// publisher: its "ads_config" puts "larkpromo" first among the banner
// providers, its campaign list has one banner campaign whose image it serves.
// The pause screen of the banner test group shows the campaign's banner; a
// touch opens the promoted game's store page, unless the allowlist refuses it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "platform/ImageCodec.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/MenuRunSupport.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class CrossPromotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A green banner picture, the size of a phone banner at double scale.
        Image image;
        image.width = 640;
        image.height = 100;
        image.rgba.resize(size_t(image.width) * image.height * 4);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = 20;
            image.rgba[i + 1] = 220;
            image.rgba[i + 2] = 40;
            image.rgba[i + 3] = 255;
        }
        ASSERT_TRUE(ImageCodec::writePng(dir.path() / "banner.png", image));
        picture = *readFile(dir.path() / "banner.png");
        auto& s = server.server();
        s.Get("/config/remote_config.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"defaults": {"ads_config": {"banner_provider_list": ["larkpromo", "iads", "admob", "mopub"]}}})",
                            "application/json");
        });
        s.Get("/config/ab.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"kABTest_sniperBanners": {"percentage": {"1": 100}, "version": 1}})", "application/json");
        });
        s.Get("/campaigns.json", [this](const httplib::Request&, httplib::Response& res) {
            ++listRequests;
            res.set_content(R"({"campaigns": [{"id": "tidewalker", "app_id": 4242, "image": "banner.png", "type": "banner",
                                               "active": true, "relevance": 10},
                                              {"id": "../../escape", "app_id": 1, "image": "x.png", "type": "banner", "active": true}]})",
                            "application/json");
        });
        s.Get(R"(/mkt/tidewalker/(iphone|ipad)/banner.png)", [this](const httplib::Request&, httplib::Response& res) {
            ++imageRequests;
            res.set_content(picture, "image/png");
        });
        ASSERT_TRUE(server.start());
    }

    // A player of the banner test group, and the settings that point the game at the server.
    std::string prepare(const std::string& name, const std::string& moreSettings = "") {
        const auto data = dir.path() / name;
        EXPECT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) { record.setShouldAksRating(false); }));
        Paths::shared().setDataDir(data);
        ABTestManagerSniper::resetShared();
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTest_sniperBanners, 1);
        EXPECT_TRUE(ABTestManagerSniper::sharedABTestManager().save());
        ABTestManagerSniper::resetShared();
        Paths::reset();
        const auto settings = dir.path() / (name + "-settings.json");
        EXPECT_TRUE(atomicWriteFile(settings, "{\"publisher.freeBaseUrl\": \"" + server.url("/") +
                                                  "\", \"ads.crossPromo.configUrl\": \"" + server.url("/campaigns.json") +
                                                  "\", \"ads.crossPromo.imageBaseUrl\": \"" + server.url("/mkt/") + "\"" +
                                                  moreSettings + "}"));
        const auto script = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(script, "[" + steps + "]"));
        return "--headless --seed 3 --chapter 1 --mission 1 --data-dir '" + data.string() + "' --settings '" +
               settings.string() + "' --input '" + script.string() + "'";
    }

    test::TempDir dir;
    test::LoopbackHttpServer server;
    std::string picture;
    std::atomic<int> listRequests{0}, imageRequests{0};
    std::string steps = R"({"frame": 2, "key": "start"}, {"frame": 150, "key": "pause"})";
};

TEST_F(CrossPromotionTest, ThePauseScreenShowsTheCampaignBannerOnEachScreen) {
    struct Case {
        const char* device;
        int x0, y0, x1, y1;  // inside the banner place, in pixels
        int aboveY;          // a row just above it
    } cases[] = {{"iphone5", 2 * 250, 2 * 275, 2 * 550, 2 * 315, 2 * 262},
                 {"ipad3", 2 * 300, 2 * 700, 2 * 980, 2 * 760, 2 * 680}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        auto shot = test::runGameForScreenshot(prepare(c.device) + " --device " + c.device + " --frames 400",
                                               dir.path() / (std::string("promo-") + c.device + ".png"));
        if (!shot) return test::missingGl();
        int green = 0, all = 0;
        for (int y = c.y0; y < c.y1; y += 4)
            for (int x = c.x0; x < c.x1; x += 4, ++all) {
                const uint8_t* p = test::pixelOf(*shot, x, y);
                if (p[1] > 180 && p[0] < 80 && p[2] < 90) ++green;
            }
        EXPECT_GT(green, all / 2) << green << " of " << all;
        // The picture keeps to its place.
        for (int x = c.x0; x < c.x1; x += 8) EXPECT_LT(int(test::pixelOf(*shot, x, c.aboveY)[1]), 150) << x;
    }
    EXPECT_GT(listRequests, 0);
    EXPECT_GT(imageRequests, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape"));
}

TEST_F(CrossPromotionTest, ATouchOpensTheStorePageAndAnotherHostIsRefused) {
    // The banner opens the store sheet, whose store-page button opens the page.
    steps += R"(, {"frame": 300, "touch": "down", "at": [400, 295]}, {"frame": 301, "touch": "up", "at": [400, 295]})"
             R"(, {"frame": 360, "touch": "down", "at": [284, 226]}, {"frame": 361, "touch": "up", "at": [284, 226]})";
    test::GameRun run = test::runGame(prepare("touch") + " --device iphone5 --frames 380");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Opened the link https://store.quietmeridian.invalid/app/id4242"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("no safe \"id\" and \"image\""), std::string::npos);
    const auto events = readFile(dir.path() / "touch" / "Library" / "Application Support" / "analytics-service.jsonl");
    ASSERT_TRUE(events);
    EXPECT_NE(events->find("\"ad:b:lp:c\""), std::string::npos) << *events;

    test::GameRun refused =
        test::runGame(prepare("refused", R"(, "links.allowedHosts": ["elsewhere.invalid"])") + " --device iphone5 --frames 380");
    ASSERT_EQ(refused.exitCode, 0) << refused.output;
    EXPECT_EQ(refused.output.find("Opened the link"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("not allowed (links.allowedHosts)"), std::string::npos) << refused.output;
}

}  // namespace
}  // namespace qm
