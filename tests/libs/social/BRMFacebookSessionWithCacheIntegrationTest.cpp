// Square pictures over real HTTP from a loopback picture server, through the store.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "core/Settings.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/SocialTestSupport.h"

namespace qm {
namespace {

using Error = BRMFacebookSession::Error;
using Picture = BRMFacebookSession::Picture;

// Serves pictures by user id from an in-memory map and counts the requests, so a test can tell a
// picture that was downloaded from one the store supplied. The handler runs on the server's side
// while tests change the map, hence the mutex around bodies and the atomic counter.
class BRMFacebookPictureTest : public test::SocialTest {
protected:
    // Real HTTP replaces the client after the base set-up, and the graph host is set once the
    // server has started and has an address to give.
    void SetUp() override {
        SocialTest::SetUp();
        Platform::shared().http = std::make_shared<CurlHttp>();
        server.server().Get(R"(/(\d+)/picture)", [this](const httplib::Request& request, httplib::Response& response) {
            // Counted before any check, so a request that ends in 404 is a hit too.
            ++hits;
            std::lock_guard lock(mutex);
            auto it = bodies.find(request.matches[1].str());
            // Asking without type=square fails like an unknown id, so the tests also hold the
            // request to the right picture type.
            if (it == bodies.end() || request.get_param_value("type") != "square") {
                response.status = 404;
                return;
            }
            response.set_content(it->second, "image/png");
        });
        ASSERT_TRUE(server.start());
        Settings::shared().set("social.graphHost", server.url(""));
    }
    void TearDown() override {
        // The server stops first because its handler uses this fixture's members.
        server.stop();
        SocialTest::TearDown();
    }
    void serve(const std::string& id, uint8_t red) {
        Image image;
        image.width = image.height = 4;
        // Four by four pixels at four bytes each is 64 bytes, all 255. The loop then sets each
        // pixel's first byte to the given red. PNG is lossless, so the value can be compared
        // exactly after download and decoding.
        image.rgba.resize(64, 255);
        for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = red;
        auto png = ImageCodec::encodePng(image);
        ASSERT_TRUE(png);
        std::lock_guard lock(mutex);
        bodies[id] = std::string(png->begin(), png->end());
    }
    void serveBytes(const std::string& id, std::string bytes) {
        std::lock_guard lock(mutex);
        bodies[id] = std::move(bytes);
    }
    struct Result {
        bool answered = false;
        Picture picture;
        std::string id;
        Error error;
    };
    Result picture(const std::string& id) {
        // The handler shares ownership of the result, so an answer arriving after the wait has
        // given up still writes to live memory.
        auto result = std::make_shared<Result>();
        BRMFacebookSessionWithCache::instance().requestUserSquarePictureByFBIdWithCompletionHandler(
            id, [result](const Picture& p, const std::string& u, const Error& e) {
                *result = {true, p, u, e};
            });
        EXPECT_TRUE(waitFor([&] { return result->answered; }));
        return *result;
    }
    // Red runs from 0 to 255, so -1 for "no picture" cannot be mistaken for a colour.
    static int redOf(const Picture& picture) { return picture ? picture->rgba[0] : -1; }
    BRMFacebookCache& store() { return BRMFacebookCache::instance(); }

    test::LoopbackHttpServer server;
    std::atomic<int> hits{0};
    std::mutex mutex;
    std::map<std::string, std::string> bodies;
};

TEST_F(BRMFacebookPictureTest, AMissingPictureIsFetchedAndKeptAStaleOneAnsweredThenReplaced) {
    serve("30", 10);
    Result first = picture("30");
    EXPECT_EQ(first.id, "30");
    EXPECT_FALSE(first.error);
    EXPECT_EQ(redOf(first.picture), 10);
    // Lets the storing finish, and would also let an unwanted second request show up in the count.
    settle();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(redOf(store().getUserImageInDatabaseById("30")), 10);

    Result fresh = picture("30");
    EXPECT_EQ(redOf(fresh.picture), 10);
    settle();
    EXPECT_EQ(hits, 1);  // the store answered

    serve("30", 99);
    // Four days makes the stored picture stale but still usable: red 10 is answered, and a
    // download of red 99 follows it.
    clock->advance(4 * 86400);
    Result stale = picture("30");
    EXPECT_EQ(redOf(stale.picture), 10);  // at once, from the store
    ASSERT_TRUE(waitFor([&] { return hits == 2; }));
    // The hit is counted before the body is sent, decoded and stored, so the new picture needs a
    // wait of its own.
    ASSERT_TRUE(waitFor([&] { return redOf(store().getUserImageInDatabaseById("30")) == 99; }));
    settle();
}

TEST_F(BRMFacebookPictureTest, AFailedOrUndecodableDownloadAnswersNothingAndStoresNothing) {
    serveBytes("77", "this is not a picture");
    // Id 99 has no body and gets a 404; 77 downloads well but does not decode. Callers see the
    // same for both: their id back, no picture and no error.
    for (const char* id : {"99", "77"}) {
        SCOPED_TRACE(id);
        Result failed = picture(id);
        settle();
        EXPECT_EQ(failed.id, id);
        EXPECT_FALSE(failed.picture);
        EXPECT_FALSE(failed.error);
        EXPECT_FALSE(store().getUserImageInDatabaseById(id));
    }

    // No graph host: no pictures at all, and no request.
    Settings::shared().set("social.graphHost", "");
    // The failed downloads above were counted as well, so the later checks compare with this value
    // and not with zero.
    const int before = hits;
    serve("30", 10);
    EXPECT_FALSE(picture("30").picture);
    EXPECT_EQ(hits, before);

    // An id that is not one never becomes a path.
    Settings::shared().set("social.graphHost", server.url(""));
    Result refused = picture("../30");
    EXPECT_FALSE(refused.picture);
    // A refused id reports an error, unlike a failed download, so callers can tell the two apart.
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(hits, before);
}

}  // namespace
}  // namespace qm
