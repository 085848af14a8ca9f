/*
 * Runs BRMDownloadManager with real curl transfers against a loopback HTTP server and looks at
 * what ends up in the documents folder. The fixture's server counts its requests in hits, so a
 * test can tell a fetch from an answer out of storage. download() starts a transfer, finish() runs
 * the main loop until the callback has been counted, and the test then reads the stored file back.
 * The manager and the file saver are shared objects, so they are reset between tests.
 */
#include "libs/download/BRMDownloadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Paths.h"
#include "libs/download/BRMDownloadFileSaver.h"
#include "libs/download/BRMDownloadUtils.h"
#include "platform/ImageCodec.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Filled in by the completion block through a reference, so it has to outlive the download.
// Counting calls lets a test see a block that was called at once.
struct Outcome {
    int calls = 0;
    std::optional<HTTPError> error;
};

class BRMDownloadManagerTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // A 2×2 PNG served as a late chapter's texture.
        Image image;
        image.width = 2;
        image.height = 2;
        // Four RGBA pixels of four bytes each: red, green, blue and white, all opaque.
        image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        auto file = *dataDir / "served.png";
        ASSERT_TRUE(ImageCodec::writePng(file, image));
        png = *readFile(file);

        auto& s = server.server();
        s.Get(R"(/resources/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            // The count goes up before the gate is reached, so requests held there are already
            // included. The handler runs on the server's threads while the test reads hits, hence
            // the atomic.
            int hit = ++hits;
            if (req.matches[1] == "slow.png") gate.wait();
            if (req.matches[1] == "missing.png") {
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            }
            // For twice.png the request's number is appended after the PNG bytes, so the two
            // bodies differ and a stored one can be traced to its request. text.png is sent as
            // image/png although its body is no image.
            res.set_content(req.matches[1] == "text.png" ? std::string("no image") : png + (req.matches[1] == "twice.png" ? std::to_string(hit) : ""), "image/png");
        });
        ASSERT_TRUE(server.start());
        // The reset comes first, so that the HTTP client is set on the new manager and not on the
        // one being dropped.
        BRMDownloadManager::resetShared();
        BRMDownloadManager::getInstace().setHttp(http);
    }

    void TearDown() override {
        // Opening the gate first releases handlers still waiting in it; otherwise stopping the
        // server could wait for a request that cannot end.
        gate.open();
        BRMDownloadManager::resetShared();
        BRMDownloadFileSaver::resetShared();
        http.reset();
        server.stop();
        VirtualTimeTest::TearDown();
    }

    // name is what the file is stored under; path, when given, is what the server is asked for
    // instead. Keeping them apart lets a test use a stored or refused name with a URL that would
    // be served.
    void download(const std::string& name, Outcome& outcome, const std::string& path = {}) {
        BRMDownloadManager::downloadWithUrlFileNameWithBlock(
            server.url("/resources/" + (path.empty() ? name : path)), name, [&outcome](std::optional<HTTPError> e) {
                ++outcome.calls;
                outcome.error = std::move(e);
            });
    }

    // Waits up to 20 seconds for the block to have been called at least the given number of times.
    // It returns false on a timeout, which is why callers assert on it.
    bool finish(const Outcome& outcome, int calls = 1) {
        return RunLoop::main().runUntil([&] { return outcome.calls >= calls; }, 20);
    }

    test::LoopbackHttpServer server;
    test::Gate gate;
    std::shared_ptr<Http> http = std::make_shared<CurlHttp>();
    std::atomic<int> hits{0};
    std::string png;
};

TEST_F(BRMDownloadManagerTest, DownloadedOnceArchivedAndReadBackAsAnImage) {
    EXPECT_FALSE(BRMDownloadManager::filePathForFileName("map_late@2x.png"));
    EXPECT_FALSE(BRMDownloadManager::recoverImageWithName("map_late@2x.png"));
    Outcome outcome;
    download("map_late@2x.png", outcome);
    ASSERT_TRUE(finish(outcome));
    EXPECT_FALSE(outcome.error);

    auto path = BRMDownloadManager::filePathForFileName("map_late@2x.png");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, Paths::shared().documents() / "map_late@2x.png");
    // The stored file is a keyed archive whose root is the body.
    auto root = KeyedArchive::unarchive(*readFile(*path));
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isData());
    EXPECT_EQ(std::string(root->asData().begin(), root->asData().end()), png);
    auto image = BRMDownloadManager::recoverImageWithName("map_late@2x.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);

    // Stored already: the block is called at once, nothing is fetched.
    Outcome again;
    download("map_late@2x.png", again, "other.png");
    // Checked without running the loop, so the block must have been called before download()
    // returned. The URL names another file, and hits staying at 1 shows that it was not fetched.
    EXPECT_EQ(again.calls, 1);
    EXPECT_FALSE(again.error);
    EXPECT_EQ(hits, 1);
}

TEST_F(BRMDownloadManagerTest, ErrorStatusWritesNothingAndALaterCallTriesAgain) {
    Outcome outcome;
    download("missing.png", outcome);
    ASSERT_TRUE(finish(outcome));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 404);
    EXPECT_FALSE(std::filesystem::exists(Paths::shared().documents() / "missing.png"));
    Outcome again;
    download("missing.png", again);
    ASSERT_TRUE(finish(again));
    // Two hits mean that the failed attempt was not remembered as stored: the second call reached
    // the server again.
    EXPECT_EQ(hits, 2);
}

TEST_F(BRMDownloadManagerTest, RefusedConnectionReportsAnError) {
    Outcome outcome;
    BRMDownloadManager::downloadWithUrlFileNameWithBlock(
        "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::unusedPort()) + "/resources/a.png", "a.png",
        [&](std::optional<HTTPError> e) {
            ++outcome.calls;
            outcome.error = e;
        });
    ASSERT_TRUE(finish(outcome));
    EXPECT_TRUE(outcome.error);
    EXPECT_FALSE(BRMDownloadUtils::checksIfFileInProject("a.png"));
}

TEST_F(BRMDownloadManagerTest, NamesThatCouldLeaveTheDocumentsFolderAreRefused) {
    for (const char* name : {"../escape.png", "sub/dir.png", "..", ".hidden", "", "a\\b.png", "x..y"}) {
        Outcome outcome;
        // The URL would be served normally, so the refusal can only come from the name. Zero hits
        // after the loop show that it happens before any request is sent.
        download(name, outcome, "fine.png");
        ASSERT_TRUE(finish(outcome)) << name;
        EXPECT_TRUE(outcome.error) << name;
    }
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(std::filesystem::exists(Paths::shared().documents().parent_path() / "escape.png"));
    EXPECT_FALSE(BRMDownloadManager::recoverObjectFromFileName("../escape.png"));
}

TEST_F(BRMDownloadManagerTest, DamagedStoredFileCountsAsMissingAndIsFetchedAgain) {
    // Two kinds of damage: bytes that were never an archive, and a real archive of 100 data bytes
    // cut off after 40 characters.
    for (std::string damaged : {std::string("garbage"), KeyedArchive::archive(Value(Value::Data(100, 7))).substr(0, 40)}) {
        auto path = Paths::shared().documents() / "damaged.png";
        ASSERT_TRUE(atomicWriteFile(path, damaged));
        EXPECT_FALSE(BRMDownloadManager::recoverImageWithName("damaged.png"));
        // Written a second time so that the download starts from the damaged file whatever the
        // read above did with it.
        ASSERT_TRUE(atomicWriteFile(path, damaged));
        Outcome outcome;
        download("damaged.png", outcome);
        ASSERT_TRUE(finish(outcome));
        EXPECT_FALSE(outcome.error);
        EXPECT_TRUE(BRMDownloadManager::recoverImageWithName("damaged.png"));
        std::filesystem::remove(path);
    }
    // One fetch for each of the two damaged files; had either counted as stored, its download
    // would have made no request.
    EXPECT_EQ(hits, 2);
}

TEST_F(BRMDownloadManagerTest, AtMostTwoRunAtOnceAndTheOthersWaitInOrder) {
    Outcome slow1, slow2, third;
    download("slow.png", slow1);
    // The same slow URL under a second file name, so two transfers are held at the gate and take
    // up both running places.
    BRMDownloadManager::getInstace().instanceDownloadWithUrlFileNameWithBlock(
        server.url("/resources/slow.png"), "slow2.png", [&](std::optional<HTTPError> e) {
            ++slow2.calls;
            slow2.error = e;
        });
    download("third.png", third);
    EXPECT_EQ(BRMDownloadManager::getInstace().runningDownloads(), 2u);
    EXPECT_EQ(BRMDownloadManager::getInstace().waitingDownloads(), 1u);
    // Both handlers have to be inside the gate before hits is compared. The count of 2 then shows
    // that third.png has not been requested while it waits.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return gate.waiting() == 2; }, 10));
    EXPECT_EQ(hits, 2);
    gate.open();
    ASSERT_TRUE(finish(slow1));
    ASSERT_TRUE(finish(slow2));
    ASSERT_TRUE(finish(third));
    EXPECT_EQ(hits, 3);
    EXPECT_TRUE(BRMDownloadUtils::checksIfFileInProject("slow2.png"));
}

TEST_F(BRMDownloadManagerTest, TwoRequestsForOneNameBothRunAndOneWholeBodyIsKept) {
    Outcome first, second;
    download("twice.png", first);
    download("twice.png", second);
    ASSERT_TRUE(finish(first));
    ASSERT_TRUE(finish(second));
    EXPECT_FALSE(first.error);
    EXPECT_FALSE(second.error);
    EXPECT_EQ(hits, 2);
    // Waits for the saver to finish writing, so that the file read next is no longer about to be
    // replaced.
    BRMDownloadFileSaver::getInstance().waitUntilWritten();
    auto root = BRMDownloadManager::recoverObjectFromFileName("twice.png");
    ASSERT_TRUE(root);
    std::string stored(root->asData().begin(), root->asData().end());
    // Either request may be the last to be written, so both endings are accepted. A mixture of the
    // two bodies or a cut-off one would match neither.
    EXPECT_TRUE(stored == png + "1" || stored == png + "2");
}

TEST_F(BRMDownloadManagerTest, BodyThatIsNoImageIsStoredButReadsAsNoImage) {
    Outcome outcome;
    download("text.png", outcome);
    ASSERT_TRUE(finish(outcome));
    // Storing does not look at the content: the archive is readable as an object, and only
    // decoding it as an image gives nothing.
    EXPECT_TRUE(BRMDownloadManager::recoverObjectFromFileName("text.png"));
    EXPECT_FALSE(BRMDownloadManager::recoverImageWithName("text.png"));
}

TEST_F(BRMDownloadManagerTest, SaveFailureIsReported) {
    Outcome outcome;
    // The switch is global, so it stays on until the download has finished and is turned off again
    // before the results are checked.
    setAtomicWriteFailureForTesting(true);
    download("unsaved.png", outcome);
    ASSERT_TRUE(finish(outcome));
    setAtomicWriteFailureForTesting(false);
    ASSERT_TRUE(outcome.error);
    EXPECT_NE(outcome.error->domain.find("Could not save file to path"), std::string::npos);
    EXPECT_FALSE(BRMDownloadUtils::checksIfFileInProject("unsaved.png"));
}

}  // namespace
}  // namespace qm
