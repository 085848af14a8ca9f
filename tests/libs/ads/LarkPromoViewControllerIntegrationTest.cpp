// The cross-promotion's image cache against a loopback image host: the day
// rule, "Last-Modified", one image for every pending campaign of its id, and
// answers that must not reach the cache (an error status, an oversized body).
#include "libs/ads/LarkPromoViewController.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>

#include <atomic>
#include <cmath>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/ads/Campaign.h"
#include "libs/ads/LarkPromoController.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "support/AdsTest.h"
#include "support/LoopbackHttpServer.h"
#include "ui/ImageAsset.h"

namespace qm {
namespace {

// Width and shade go into the pixels as well as the file name, so 8 wide at 200 and 4 wide at 50
// give different bytes. That lets the tests tell the server's picture from a local one by
// comparing whole files.
std::string pngBytes(const std::filesystem::path& folder, int width, uint8_t shade) {
    Image image;
    image.width = width;
    image.height = 4;
    // Four bytes a pixel and four rows: width 8 gives 8 * 4 * 4 = 128 bytes, with alpha holding
    // the shade too.
    image.rgba.assign(size_t(width) * 4 * 4, shade);
    const auto file = folder / ("shade" + std::to_string(shade) + "-" + std::to_string(width) + ".png");
    EXPECT_TRUE(ImageCodec::writePng(file, image));
    return *readFile(file);
}

// HTTP dates are in GMT and whole seconds, hence gmtime and the cast that cuts off the fraction.
std::string httpDate(double when) {
    const time_t t = time_t(when);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", std::gmtime(&t));
    return text;
}

// Drops the nanoseconds, so a comparison with now() needs some tolerance.
double modified(const std::filesystem::path& path) {
    struct stat info{};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return double(info.st_mtim.tv_sec);
}

void redate(const std::filesystem::path& path, double when) {
    // utimensat takes the access time first and the modification time second; modified() reads the
    // second.
    timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Pairs a real HTTP client with a loopback server whose answer depends on the campaign id in the
// path. Tests steer it through lastModified and read the outcome from hits, allReceived and the
// cache folder.
class LarkPromoViewControllerIntegrationTest : public test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        Platform::shared().http = std::make_shared<CurlHttp>();
        serverImage = pngBytes(dataDir->path(), 8, 200);
        // The first group is the campaign id and picks the answer; the second, the image name, is
        // not looked at.
        server.server().Get(R"(/mkt/([^/]+)/iphone/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            const std::string id = req.matches[1];
            if (id == "missing") {
                res.status = 404;
                res.set_content(serverImage, "image/png");  // an error page that even looks like an image
                return;
            }
            if (id == "huge") {
                // 5000 bytes, to exceed the limit of 1000 that the oversized-body test sets.
                res.set_content(std::string(5000, 'x'), "image/png");
                return;
            }
            // With lastModified unset the header is left out, which is a case of its own in the
            // day-rule test.
            if (lastModified) res.set_header("Last-Modified", httpDate(*lastModified));
            res.set_content(serverImage, "image/png");
        });
        ASSERT_TRUE(server.start());
        screen = std::make_shared<LarkPromoViewController>();
        NotificationCenter::defaultCenter().addObserver(this, LarkPromoController::kAllImagesReceived,
                                                        [this](const Notification&) { ++allReceived; });
    }
    void TearDown() override {
        // The observer's lambda holds this, so it goes before the members it uses. The screen is
        // dropped while the server still runs.
        NotificationCenter::defaultCenter().removeObserver(this);
        screen.reset();
        server.stop();
        AdsTest::TearDown();
    }
    std::shared_ptr<Campaign> campaign(const std::string& id, const std::string& image = "img.png") {
        // The path must keep the shape of the route in SetUp. Campaigns that use the default image
        // name share one cache file, img.png.
        return std::make_shared<Campaign>(id, "1", server.url("/mkt/" + id + "/iphone/" + image), 10, 0);
    }
    // Asks for the image and waits for the download, when one starts, to end.
    void request(const std::shared_ptr<Campaign>& c) {
        // The campaign has to be pending before the request, because an arriving image is handed
        // to the pending campaigns of its id.
        screen->setupCampaign(c);
        screen->requestImageForCampaign(c);
        // No connection counts as finished, so an image served from the cache does not wait. A
        // timeout is not reported here; it shows in the caller's expectations.
        RunLoop::main().runUntil([this] { return !screen->connection() || !screen->connection()->isRunning(); }, 10);
    }
    std::filesystem::path cached(const std::string& name) const { return screen->dataPath() / name; }
    double now() const { return Clock::shared().now(); }

    test::LoopbackHttpServer server;
    std::string serverImage;
    std::optional<double> lastModified;
    // Atomic because the handler counts on a server thread while the test reads and resets it.
    std::atomic<int> hits{0};
    int allReceived = 0;
    std::shared_ptr<LarkPromoViewController> screen;
};

TEST_F(LarkPromoViewControllerIntegrationTest, TheFolderIsPrivate) {
    struct stat info{};
    ASSERT_EQ(::stat(screen->dataPath().c_str(), &info), 0);
    // The mask keeps the nine permission bits and drops the file type: only the owner may read,
    // write or enter.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(screen->dataPath().filename(), "URLCache");
}

// The file's age decides whether a request is made, then the two dates decide which copy wins. At
// 25 hours a server copy from 30 hours ago is older and loses, while one from 1 hour ago wins. At
// 23 hours even that newer copy is not asked for.
TEST_F(LarkPromoViewControllerIntegrationTest, AnImageADayOldIsFetchedAndOnlyANewerCopyReplacesIt) {
    const std::string local = pngBytes(dataDir->path(), 4, 50);
    struct Case {
        const char* name;
        double ageHours;
        std::optional<double> serverModifiedHoursAgo;
        int hits;
        bool replaced;
    } cases[] = {{"23 hours old", 23, 1.0, 0, false},
                 {"25 hours, older server copy", 25, 30.0, 1, false},
                 {"25 hours, no Last-Modified", 25, std::nullopt, 1, false},
                 {"25 hours, newer server copy", 25, 1.0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the counts start again for each.
        hits = 0;
        allReceived = 0;
        ASSERT_TRUE(atomicWriteFile(cached("img.png"), local));
        // Writing gives the file the current time, so the ageing must come after it; 25 hours is
        // 90000 seconds back.
        redate(cached("img.png"), now() - c.ageHours * 3600);
        lastModified = c.serverModifiedHoursAgo ? std::optional<double>(now() - *c.serverModifiedHoursAgo * 3600) : std::nullopt;
        auto promo = campaign("c1");
        request(promo);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(*readFile(cached("img.png")), c.replaced ? serverImage : local);
        // The date moves to now even when the old bytes stay, so the day starts over from this
        // check. Two seconds cover the dropped fraction and the time of the download.
        if (c.hits) { EXPECT_NEAR(modified(cached("img.png")), now(), 2); }  // re-dated
        ASSERT_NE(promo->campImage(), nullptr);
        // The notification is due in the 23-hour case as well, where the image comes from the
        // cache without a request.
        EXPECT_EQ(allReceived, 1);
    }
}

TEST_F(LarkPromoViewControllerIntegrationTest, OneImageServesEveryPendingCampaignOfItsId) {
    auto first = campaign("pair"), second = campaign("pair");
    // Only set up, never asked for: its image can come only from the second campaign's download.
    screen->setupCampaign(first);
    request(second);
    EXPECT_EQ(hits, 1);
    EXPECT_NE(first->campImage(), nullptr);
    EXPECT_NE(second->campImage(), nullptr);
    EXPECT_TRUE(screen->campaignArray().empty());
    // One notification for the emptied list, not one per campaign.
    EXPECT_EQ(allReceived, 1);
    // The file is named from the checked image name.
    EXPECT_TRUE(std::filesystem::exists(cached("img.png")));
}

TEST_F(LarkPromoViewControllerIntegrationTest, AnErrorStatusOrAnOversizedBodyWritesNothing) {
    Settings::shared().set("ads.crossPromo.imageMaxBytes", 1000);
    for (const char* id : {"missing", "huge"}) {
        SCOPED_TRACE(id);
        auto promo = campaign(id, std::string(id) + ".png");
        request(promo);
        // Reads the count and clears it in one step for the next id.
        EXPECT_EQ(hits.exchange(0), 1);
        EXPECT_FALSE(std::filesystem::exists(cached(std::string(id) + ".png")));
        EXPECT_EQ(promo->campImage(), nullptr);
        EXPECT_EQ(allReceived, 0);
        EXPECT_FALSE(screen->campaignArray().empty());  // still waiting for its image
    }
    // An old cached copy stays as it was.
    const std::string local = pngBytes(dataDir->path(), 4, 50);
    ASSERT_TRUE(atomicWriteFile(cached("missing.png"), local));
    // At 30 hours the copy is past the day rule, so a request does go out and gets the 404.
    redate(cached("missing.png"), now() - 30 * 3600);
    request(campaign("missing", "missing.png"));
    EXPECT_EQ(*readFile(cached("missing.png")), local);
}

TEST_F(LarkPromoViewControllerIntegrationTest, ClosingTellsTheLocationAndTheCampaign) {
    Value heard;
    NotificationCenter::defaultCenter().addObserver(this, LarkPromoViewController::kClosed,
                                                    [&heard](const Notification& n) { heard = n.userInfo; });
    auto promo = std::make_shared<Campaign>("camp7", "4242", "https://x/camp7/iphone/i.png", 1, 0);
    // The campaign and the location are set before closing because the notification carries both.
    screen->setupCampaign(promo);
    screen->setupButtonsAndLocation("backToMenu");
    screen->closeButtonAction();
    EXPECT_EQ(heard["location"].asString(), "backToMenu");
    EXPECT_EQ(heard["campaign"]["id"].asString(), "camp7");
    EXPECT_EQ(heard["campaign"]["appStoreId"].asString(), "4242");
    // Closing takes the campaign off the pending list although no image ever came for it.
    EXPECT_TRUE(screen->campaignArray().empty());
}

}  // namespace
}  // namespace qm
