// The cross-promotion's campaigns: the merge of a downloaded list with its
// checks, the weighted and uniform choices, the store file, the banner's rule
// and the store links through the allowlist.
#include "libs/ads/LarkPromoController.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/KeyedArchive.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/ads/Campaign.h"
#include "libs/ads/LarkPromoBannerView.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/RecordedLinks.h"
#include "support/AdsTest.h"
#include "support/LogCapture.h"
#include "ui/ImageAsset.h"

namespace qm {
namespace {

using Campaigns = std::vector<std::shared_ptr<Campaign>>;

// Feeds the promotion controller with JSON lists, raw store files and hand-made campaigns, then
// checks what it keeps, chooses and opens. The choice functions are static and take plain vectors,
// which weighted() fills. The other tests go through the shared instance, whose list carries over
// from one merge to the next within a test. A merge queues a save, deliver() writes it, and after
// resetInstance() the next use of the instance reads the file again, which is how the storage
// tests pass data through the disk.
std::shared_ptr<Campaign> weighted(const char* id, float relevance) {
    return std::make_shared<Campaign>(id, "1", std::string("https://x/") + id + ".png", relevance, 0);
}

class LarkPromoControllerTest : public test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The "min_version" of an entry is measured against this 2.9, so changing it changes which
        // campaigns below are active.
        device->setAppVersion("2.9");
        Settings::shared().set("ads.crossPromo.imageBaseUrl", "https://images.example/mkt/");
        // Records the links that get opened, so a test can tell a refused link from an opened one
        // by the length of the list.
        links = std::make_shared<RecordedLinks>();
        Platform::shared().links = links;
    }
    LarkPromoController& promo() { return LarkPromoController::instance(); }
    // The list as a document's "campaigns" gives it.
    void merge(const std::string& campaignsJson) {
        // The text must be valid JSON, as the parse result is dereferenced unchecked. Its shape is
        // free: one test passes an object where a list belongs.
        promo().insertCampaigns(*parseJson(campaignsJson));
        deliver();  // the queued save
    }
    // The call returns the campaign itself and not a yes or no, so the tests can read and change
    // the instance the controller holds.
    std::shared_ptr<Campaign> campaign(const std::string& id) { return promo().hasCampaignWithId(id); }
    std::shared_ptr<RecordedLinks> links;
};

TEST_F(LarkPromoControllerTest, TheWeightedChoiceGivesTheFirstCandidateTheTopSlice) {
    // The total is 100, and the draws are shared out from the top: "a" with weight 30 gets 70 to
    // 99, "b" gets 0 to 69. So 70 is the first draw that gives "a" and 69 the last that gives "b".
    const Campaigns split{weighted("a", 30), weighted("b", 70)};
    EXPECT_EQ(LarkPromoController::totalRelevance(split), 100);
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(LarkPromoController::weightedChoice(split, r)->campaignId(), r >= 70 ? "a" : "b") << r;

    struct Case {
        const char* name;
        Campaigns candidates;
        const char* chosen;
    } cases[] = {
        {"0.5 and 0.6", {weighted("a", 0.5f), weighted("b", 0.6f)}, "a"},
        {"all zero", {weighted("a", 0), weighted("b", 0)}, "a"},
        {"a negative weight counts as 0", {weighted("a", -50), weighted("b", 10)}, "b"},
    };
    // All three use draw 0. In the split above that draw gives the last candidate, yet with
    // fractional or all-zero weights it gives the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The negative case is the one at risk: a plain sum of -50 and 10 would be -40. Counted as
        // 0, the first weight leaves the whole range to "b".
        EXPECT_GE(LarkPromoController::totalRelevance(c.candidates), 0);
        EXPECT_EQ(LarkPromoController::weightedChoice(c.candidates, 0)->campaignId(), c.chosen);
    }
}

TEST_F(LarkPromoControllerTest, TheMergeChecksEachEntry) {
    merge(R"([
        {"id": "inter", "app_id": 123456, "image": "promo.png", "type": "interstitial", "relevance": 40, "count": 5, "active": true},
        {"id": "ban", "app_id": "777", "image": "b.png", "type": "banner", "relevance": 1, "active": true, "country": ["BR"]},
        {"id": "newer", "app_id": "1", "image": "n.png", "type": "interstitial", "active": true, "min_version": "2.10"},
        {"id": "older", "app_id": "1", "image": "o.png", "type": "interstitial", "active": true, "min_version": "2.9"},
        {"id": "garbled", "app_id": "1", "image": "g.png", "type": "interstitial", "active": true, "min_version": 3},
        {"id": "popup", "app_id": "1", "image": "p.png", "type": "popup", "active": true},
        {"id": "oddcountry", "app_id": "1", "image": "c.png", "type": "interstitial", "active": true, "country": "BR"},
        {"id": "negative", "app_id": "1", "image": "m.png", "type": "interstitial", "active": true, "relevance": -3},
        7, "text"
    ])");
    // Ten entries leave eight. The number and the string are dropped, while objects with a bad
    // type, version or country stay in the list and are merely inactive.
    ASSERT_EQ(promo().allCampaigns().size(), 8u);
    auto inter = campaign("inter");
    // The list gives this id as a number and the next entry's as text; both are accepted and kept
    // as text.
    EXPECT_EQ(inter->appId(), "123456");
    // The address is put together from the base URL in the settings, the campaign id, "iphone" and
    // the image name, so both the id and the image become path parts.
    EXPECT_EQ(inter->imageName(), "https://images.example/mkt/inter/iphone/promo.png");
    EXPECT_EQ(inter->campaignCount(), 5);
    EXPECT_FLOAT_EQ(inter->relevance(), 40);
    EXPECT_TRUE(inter->isActive());
    EXPECT_FALSE(inter->isBanner());
    EXPECT_TRUE(campaign("ban")->isBanner());
    EXPECT_EQ(campaign("ban")->campaignCount(), Campaign::kUnlimited);
    // Versions are compared part by part: 10 is above 9, although 2.10 read as a decimal would be
    // below 2.9.
    EXPECT_FALSE(campaign("newer")->isActive());  // 2.10 is above 2.9
    EXPECT_TRUE(campaign("older")->isActive());
    // A "min_version" that is a number and not text cannot be read, and the campaign is switched
    // off instead of being taken as fit for any version.
    EXPECT_FALSE(campaign("garbled")->isActive());
    EXPECT_FALSE(campaign("popup")->isActive());
    // "country" has to be a list. A bare "BR" turns the campaign off, even on a device in Brazil.
    EXPECT_FALSE(campaign("oddcountry")->isActive());
    EXPECT_FLOAT_EQ(campaign("negative")->relevance(), 0);

    // A "campaigns" that is no list keeps what is there.
    merge(R"({"id": "x"})");
    EXPECT_EQ(promo().allCampaigns().size(), 8u);
}

TEST_F(LarkPromoControllerTest, NamesThatBecomeFilesAreChecked) {
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {{"promo-1_a.png", true}, {"../x", false},  {".hidden", false},
                 {"a/b", false},          {"", false},      {std::string(300, 'a'), false},
                 {std::string(128, 'a'), true}, {"a b", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Campaign::isSafeName(c.name), c.accepted);
        // Each name is tried in both fields while the other keeps a good value, so neither check
        // can hide a gap in the other.
        for (const char* field : {"id", "image"}) {
            Value entry = *parseJson(R"({"id": "ok", "image": "ok.png", "type": "interstitial", "active": true})");
            entry.set(field, c.name);
            Value list = Value::array();
            list.push(entry);
            promo().insertCampaigns(list);
            // An unsafe name drops the entry altogether, unlike a bad type, which only makes it
            // inactive. The 0 after an accepted case also shows that a merge replaces the list:
            // the earlier "ok" campaign is gone.
            EXPECT_EQ(promo().allCampaigns().size(), c.accepted ? 1u : 0u) << field;
        }
    }
}

// A long list whose every campaign is faulty logs the first few, then one line with the count.
TEST_F(LarkPromoControllerTest, ALongListOfFaultyCampaignsDoesNotFloodTheLog) {
    Value list = Value::array();
    for (int i = 0; i < 2000; ++i) {
        Value entry = *parseJson(R"({"app_id": "1", "image": "c.png", "type": "interstitial", "active": true,
                                     "min_version": 3})");
        // The ids differ, so the messages do too. They must still be counted as one kind, or the
        // limit would not hold.
        entry.set("id", "c" + std::to_string(i));
        list.push(entry);
    }
    test::LogCapture log(LogLevel::Warning);
    merge(toJson(list));
    EXPECT_EQ(log.lines().size(), size_t(Log::kSummaryFirstLines));
    // One step past the summary period, so that the next warning may report what was held back.
    advance(Log::kSummaryPeriod + 1);
    merge(toJson(list));
    // The second merge brings 2000 more faulty entries but adds a single line. It names "c0", the
    // first entry of that merge, and carries the count.
    ASSERT_EQ(log.lines().size(), size_t(Log::kSummaryFirstLines) + 1);
    EXPECT_NE(log.lines().back().find("1996 more like this"), std::string::npos) << log.lines().back();
    EXPECT_NE(log.lines().back().find("campaign \"c0\" has an unreadable \"min_version\""), std::string::npos);
    EXPECT_EQ(promo().allCampaigns().size(), 2000u);
}

TEST_F(LarkPromoControllerTest, ARemainingCountSurvivesADownloadAndValidityFollowsTheCountry) {
    const char* list = R"([{"id": "c", "app_id": "1", "image": "c.png", "type": "interstitial", "active": true, "count": 5},
                          {"id": "us", "app_id": "1", "image": "u.png", "type": "interstitial", "active": true, "country": ["US"]},
                          {"id": "br", "app_id": "1", "image": "b.png", "type": "interstitial", "active": true, "country": ["BR", "PT"]}])";
    merge(list);
    // Three showings take the count from 5 to 2. The next merge says 5 again and must not refill
    // it, or each download would restart the campaign.
    for (int shown = 0; shown < 3; ++shown) campaign("c")->decrementCount();
    merge(list);
    EXPECT_EQ(campaign("c")->campaignCount(), 2);
    // The device is in Brazil.
    std::vector<std::string> valid;
    for (const auto& c : promo().validCampaignsToShow()) valid.push_back(c->campaignId());
    // "c" names no country and so fits anywhere, "br" matches one entry of its list, and "us" is
    // left out. The order of the list is kept.
    EXPECT_EQ(valid, (std::vector<std::string>{"c", "br"}));
    EXPECT_TRUE(promo().cachedCampaignsToShow().empty());  // no image yet
    // A campaign can be valid and still not be offered: until its image is there, it is not a
    // candidate.
    EXPECT_EQ(promo().campaignToShow(), nullptr);
}

TEST_F(LarkPromoControllerTest, TheStoreFileKeepsTheListAndABadOneStartsEmpty) {
    merge(R"([{"id": "c", "app_id": "42", "image": "c.png", "type": "banner", "active": true, "count": 3, "relevance": 2.5}])");
    campaign("c")->decrementCount();
    promo().save();
    // The save is queued, so it has to be written before the reset below throws away the instance
    // with the count of 3 - 1 = 2.
    deliver();
    LarkPromoController::resetInstance();
    ASSERT_EQ(promo().allCampaigns().size(), 1u);
    EXPECT_EQ(campaign("c")->campaignCount(), 2);
    EXPECT_EQ(campaign("c")->appId(), "42");
    EXPECT_TRUE(campaign("c")->isBanner());
    EXPECT_FLOAT_EQ(campaign("c")->relevance(), 2.5f);

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"no key", KeyedArchive::archive(Value::dictionary())}, {"corrupt", "not an archive at all"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old instance goes first and the bad file is written second. Nothing may touch
        // promo() in between, as that would load the previous file.
        LarkPromoController::resetInstance();
        ASSERT_TRUE(atomicWriteFile(LarkPromoController::filePath(), c.bytes));
        // Opened before the next use of promo(), since that use does the loading and the logging.
        test::LogCapture log;
        EXPECT_TRUE(promo().allCampaigns().empty());
        EXPECT_FALSE(log.lines().empty());
        deliver();
        // After the queued work the bad file has been replaced by a readable archive with an empty
        // list, so the next start finds nothing wrong.
        auto stored = KeyedArchive::unarchive(*readFile(LarkPromoController::filePath()));
        ASSERT_TRUE(stored);
        // The key is matched letter for letter, in this spelling. Stored under another one, the
        // list would be a file with "no key", which starts empty.
        EXPECT_TRUE((*stored)["allCampaingns"].isArray());
        EXPECT_TRUE((*stored)["allCampaingns"].asArray().empty());
    }
}

TEST_F(LarkPromoControllerTest, ABannerShowsOnlyACampaignWithShowingsLeftAndItsImage) {
    merge(R"([{"id": "b", "app_id": "1", "image": "b.png", "type": "banner", "active": true, "count": 1}])");
    // Making the view both picks the campaign and spends a showing, so the count goes from 1 to 0
    // before anything is on screen.
    auto banner = promo().bannerViewWithSizeAndOriginLocation({320, 50}, {0, 0}, "pause");
    EXPECT_EQ(banner->campaign(), campaign("b"));
    EXPECT_EQ(campaign("b")->campaignCount(), 0);  // this view takes the one showing
    campaign("b")->setImage(ImageAsset::named("Button_x.png"));
    // The image is there now, but no showing is left. Setting the count back to 1 is enough to
    // make the same view ready, so the rule is worked out on each call.
    EXPECT_FALSE(banner->isBannerLoaded());
    campaign("b")->setCount(1);
    EXPECT_TRUE(banner->isBannerLoaded());
    // The device is in Brazil, so a change of country withdraws the banner even with an image and
    // a showing left.
    campaign("b")->setCountry({"US"});
    EXPECT_FALSE(banner->isBannerLoaded());
}

TEST_F(LarkPromoControllerTest, StoreLinksGoThroughTheAllowlist) {
    EXPECT_TRUE(LarkPromoController::openStorePageForApp("123456"));
    EXPECT_EQ(links->opened(), std::vector<std::string>{"https://store.quietmeridian.invalid/app/id123456"});
    test::LogCapture log(LogLevel::Warning);
    // An id that is not plain digits is refused before a link is opened; the final count of opened
    // links covers this call too.
    EXPECT_FALSE(LarkPromoController::openStorePageForApp("12/../x"));
    EXPECT_FALSE(LarkPromoController::openStorePageForApp(""));
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {{"https://store.quietmeridian.invalid/app/id1", true},
                 {"https://STORE.quietmeridian.invalid:443/x", true},
                 {"http://store.quietmeridian.invalid/app/id1", false},
                 {"https://elsewhere.invalid/app/id1", false},
                 {"https://store.quietmeridian.invalid@elsewhere.invalid/", false},
                 {"https://store.quietmeridian.invalid.elsewhere.invalid/", false}};
    // The host is compared whole and without regard to case. In the "@" case the part before the
    // sign is user information and the real host is elsewhere.invalid; in the last case the
    // store's name is just the front of a longer host.
    for (const Case& c : cases) EXPECT_EQ(LinkOpener::isAllowed(c.url), c.allowed) << c.url;
    Settings::shared().set("links.allowedHosts", *parseJson(R"(["elsewhere.invalid"])"));
    EXPECT_TRUE(LinkOpener::isAllowed("https://elsewhere.invalid/app/id1"));
    // The setting replaces the built-in list and does not add to it, so the store's own page is
    // now refused. The link count stays at the 1 from the start of the test.
    EXPECT_FALSE(LarkPromoController::openStorePageForApp("1"));
    EXPECT_EQ(links->opened().size(), 1u);
    EXPECT_TRUE(log.contains("not allowed"));
}

}  // namespace
}  // namespace qm
