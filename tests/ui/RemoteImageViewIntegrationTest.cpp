/*
 * Loads pictures into an image view over real HTTP from a server on the same machine, and checks
 * what the view shows, what lands in the disk cache and how often the server was asked. The
 * fixture's request handler picks its answer by the file name in the address: too large, not a
 * picture, absent, held back, or a good PNG. Answers reach the view through the main run loop, so
 * the tests have to run that loop before they look at the result.
 */
#include "ui/RemoteImageView.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/FileUtil.h"
#include "core/RunLoop.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "support/DrawingTest.h"
#include "support/LoopbackHttpServer.h"
#include "support/LogCapture.h"
#include "support/UiTest.h"

namespace qm {
namespace {

// Avatars from a loopback picture server through the real HTTP client.
class RemoteImageViewTest : public test::UiTest {
protected:
    // The client is installed before any view asks for a picture, and the handler is registered
    // before the server starts, so that no request can meet a half-built fixture.
    void SetUp() override {
        UiTest::SetUp();
        Platform::shared().http = std::make_shared<CurlHttp>();
        auto png = dataDir->path() / "avatar.png";
        ASSERT_TRUE(ImageCodec::writePng(png, test::solidImage(6, 4, 200, 30, 30)));
        picture = *readFile(png);
        server.server().Get(R"(/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            std::string name = req.matches[1];
            // Ten bytes over the view's limit, so the refusal comes from the size.
            if (name == "big") res.set_content(std::string(RemoteImageView::kMaxBytes + 10, 'x'), "image/png");
            else if (name == "junk") res.set_content("not a picture", "image/png");
            else if (name == "missing") res.status = 404;
            else if (name == "slow") gate.wait(), res.set_content(picture, "image/png");
            else res.set_content(picture, "image/png");
        });
        ASSERT_TRUE(server.start());
        placeholder = ImageAsset::named("face.png");
        view = std::make_shared<RemoteImageView>();
        window->addSubview(view);
    }
    // The gate opens first: a handler still waiting in it could not return, and stopping the
    // server would then wait for that handler.
    void TearDown() override {
        gate.open();
        view.reset();
        server.stop();
        Platform::shared().http.reset();
        UiTest::TearDown();
    }
    // True once loading has ended, whether with a picture or without; the wait gives up after 10
    // seconds.
    bool settled() { return RunLoop::main().runUntil([&] { return !view->isLoading(); }, 10); }

    test::LoopbackHttpServer server;
    test::Gate gate;
    // Atomic because the server's threads count while the test's thread reads.
    std::atomic<int> hits{0};
    std::string picture;
    std::shared_ptr<ImageAsset> placeholder;
    std::shared_ptr<RemoteImageView> view;
};

TEST_F(RemoteImageViewTest, APictureArrivesAndIsShownFromTheCacheNextTime) {
    std::string url = server.url("/ana.png");
    view->setImageWithURL(url, placeholder);
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(view->hasRemoteImage());
    EXPECT_EQ(view->image()->pixels().width, 6);
    EXPECT_TRUE(std::filesystem::exists(RemoteImageView::cacheFileFor(url)));

    auto other = std::make_shared<RemoteImageView>();
    other->setImageWithURL(url, placeholder);
    EXPECT_TRUE(other->hasRemoteImage());  // at once, from the disk
    EXPECT_FALSE(other->isLoading());
    EXPECT_EQ(hits, 1);
}

TEST_F(RemoteImageViewTest, RefusedFailedOversizedOrUndecodablePicturesKeepThePlaceholder) {
    struct Case {
        std::string url;
        // Whether the request gets as far as the handler. The 404 counts as fetched, since the
        // handler itself answers it; the unused port does not, as nobody listens there.
        bool fetched;
    } cases[] = {
        {"ftp://127.0.0.1/ana.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {server.url("/big.png"), true},
        {server.url("/junk.png"), true},
        {server.url("/missing.png"), true},
        {"http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::unusedPort()) + "/x.png", false},
    };
    test::LogCapture log(LogLevel::Info);
    for (const Case& c : cases) {
        int before = hits;
        view->setImageWithURL(c.url, placeholder);
        ASSERT_TRUE(settled()) << c.url;
        EXPECT_EQ(view->image(), placeholder) << c.url;
        EXPECT_FALSE(view->hasRemoteImage()) << c.url;
        EXPECT_EQ(hits - before, c.fetched ? 1 : 0) << c.url;
        EXPECT_FALSE(std::filesystem::exists(RemoteImageView::cacheFileFor(c.url))) << c.url;
    }
    EXPECT_TRUE(log.contains("only http and https"));
    EXPECT_TRUE(log.contains("larger than"));
}

TEST_F(RemoteImageViewTest, ANewAddressDropsTheAnswerToTheOldOne) {
    view->setImageWithURL(server.url("/slow.png"), placeholder);
    // The request must be held inside the handler before the address changes, or there would be no
    // late answer to drop.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return gate.arrived() == 1; }, 10));
    auto second = ImageAsset::named("other.png");
    view->setImageWithURL("", second);  // the cell now shows a contact without a picture
    gate.open();
    // The condition never holds, so the loop runs for the whole half second and gives the late
    // answer its chance to arrive.
    RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_EQ(view->image(), second);
    EXPECT_FALSE(view->hasRemoteImage());
}

}  // namespace
}  // namespace qm
