// Chapter 13's pictures fetched from a loopback resource host: only the missing
// ones are asked for, a failed, cut-short or garbage download is thrown away and
// asked for again, and the chapter is ready once all 32 are here.
#include "game/services/ChapterDownloads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "game/screens/map/WorldViewController.h"
#include "game/support/Utils.h"
#include "libs/download/BRMDownloadFileSaver.h"
#include "libs/download/BRMDownloadManager.h"
#include "platform/ImageCodec.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Pictures are fetched with the real curl client from a loopback server that counts the requests
// and spoils chosen names. A test starts a pass, lets settle() run the main loop until nothing is
// pending, and then compares the number of requests with the pictures present. The handler runs on
// the server's threads, so the request list and the sets of bad names are shared under one mutex.
// SetUp resets the downloader's shared state before pointing it at this server, and TearDown
// clears it again before the server stops.
class ChapterDownloadsIntegrationTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        Image image;
        image.width = image.height = 2;
        // Two by two pixels of four bytes each make the 16 bytes. The codec writes the file, so
        // what is served really decodes; the .jpg names get these PNG bytes too and still count as
        // present.
        image.rgba.assign(16, 200);
        const auto file = *dataDir / "served.png";
        ASSERT_TRUE(ImageCodec::writePng(file, image));
        png = *readFile(file);
        // An image folder without the chapter's pictures: nothing of them ships.
        std::filesystem::create_directories(*dataDir / "images");
        Utils::setImageFolders({*dataDir / "images"});
        server.server().Get(R"(/cdn/sniper/resources/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1];
            std::lock_guard lock(mutex);
            // The name is noted before the outcome is chosen, so failed requests count as well.
            requested.push_back(name);
            if (notFound.count(name)) {
                res.status = 404;
                res.set_content("not here", "text/plain");
            } else if (cutShort.count(name)) {
                // Half a picture, then the connection goes.
                res.set_content_provider(png.size() * 2, "image/png", [this](size_t, size_t, httplib::DataSink& sink) {
                    // Twice the picture's size was announced but only half of it is sent.
                    // Returning false then ends the transfer, so the client sees fewer bytes than
                    // promised.
                    sink.write(png.data(), png.size() / 2);
                    return false;
                });
            } else if (garbage.count(name)) {
                // Status and content type look like a good picture, so only the content can give
                // this one away.
                res.set_content("<html>no picture</html>", "image/png");
            } else {
                res.set_content(png, "image/png");
            }
        });
        ASSERT_TRUE(server.start());
        // The manager is renewed first and then given the client; a reset after setHttp would drop
        // it again.
        BRMDownloadManager::resetShared();
        BRMDownloadManager::getInstace().setHttp(http);
        ChapterDownloads::reset();
        // Messages logged only once per process may appear again, which the count of reports in
        // the first test relies on.
        Log::resetOnce();
        // The port is known only after the server has started. The base ends at /cdn/, and the
        // downloader adds the sniper/resources/ part that the handler's pattern expects.
        Settings::shared().set("resources.baseUrl", server.url("/cdn/"));
    }
    void TearDown() override {
        Settings::shared().set("resources.baseUrl", "");
        // Downloads and their shared managers go before the server does, so none is left asking a
        // stopped host.
        ChapterDownloads::reset();
        BRMDownloadManager::resetShared();
        BRMDownloadFileSaver::resetShared();
        Utils::reset();
        http.reset();
        server.stop();
        VirtualTimeTest::TearDown();
    }
    // False means that downloads were still pending when the limit of 20 ran out.
    bool settle() {
        return RunLoop::main().runUntil([] { return ChapterDownloads::pendingDownloads() == 0; }, 20);
    }
    size_t requests() {
        std::lock_guard lock(mutex);
        return requested.size();
    }

    test::LoopbackHttpServer server;
    std::shared_ptr<Http> http = std::make_shared<CurlHttp>();
    std::mutex mutex;
    std::vector<std::string> requested;
    // Three names not found, one garbage and one cut short make five bad files, which leaves 27 of
    // the 32.
    std::set<std::string> notFound{"TV_bg_night_512.jpg", "TV_poste_green_1024.png", "TV_TVnoise_03_512.png"};
    std::set<std::string> garbage{"TV_TVon_night_512.png"};
    std::set<std::string> cutShort{"TV_windows_night_1024.png"};
    std::string png;
};

TEST_F(ChapterDownloadsIntegrationTest, OnlyTheMissingPicturesAreAskedForUntilAllThirtyTwoAreGood) {
    const auto& files = ChapterDownloads::chapter13Files();
    ASSERT_EQ(files.size(), 32u);
    EXPECT_EQ(files.front(), "TV_bg_green_512.jpg");
    EXPECT_EQ(files[4], "TV_windowsOnly_green_512.png");
    EXPECT_EQ(files.back(), "TV_TVnoise_03_1024.png");

    test::LogCapture log(LogLevel::Warning);
    // The answer describes the moment of the call: the files are missing, so it is false, and the
    // downloads go on in the background.
    EXPECT_FALSE(ChapterDownloads::tryToDownloadResourcesForChapter13());
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests(), 32u);
    size_t here = 0;
    for (const auto& name : files) here += ChapterDownloads::isPresent(name);
    EXPECT_EQ(here, 27u);
    EXPECT_FALSE(ChapterDownloads::isPresent("TV_TVon_night_512.png"));  // garbage is thrown away
    EXPECT_FALSE(Utils::canMakeImageFromName("TV_TVon_night_512.png"));
    EXPECT_FALSE(ChapterDownloads::isPresent("TV_windows_night_1024.png"));  // and so is half a picture

    // The map's tap asks again, for the five missing ones only; the chapter stays behind its alert.
    EXPECT_FALSE(WorldViewController::checkIfResourcesAreDownloadedForChapter(13));
    ASSERT_TRUE(settle());
    // 32 from the first pass and 5 from this one; the 27 good pictures are not fetched again.
    EXPECT_EQ(requests(), 37u);
    {
        // The handler reads these sets on the server's threads, so they are changed under its
        // mutex.
        std::lock_guard lock(mutex);
        notFound.clear();
        garbage.clear();
        cutShort.clear();
    }
    // False even though this pass will succeed, because the five are still missing when it is
    // asked. Only the next check, after settle(), gives true.
    EXPECT_FALSE(ChapterDownloads::tryToDownloadResourcesForChapter13());
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests(), 42u);
    EXPECT_TRUE(WorldViewController::checkIfResourcesAreDownloadedForChapter(13));
    EXPECT_EQ(requests(), 42u);  // all here: nothing more is fetched
    // Each bad file was reported once, however often it was asked for.
    size_t reports = 0;
    // This file failed in both of the first two passes. A line must hold the name and "Chapter 13"
    // to count, so others that merely mention the file are left out.
    for (const auto& line : log.lines()) reports += line.find("TV_poste_green_1024.png") != std::string::npos &&
                                                    line.find("Chapter 13") != std::string::npos;
    EXPECT_EQ(reports, 1u);
}

// These chapters open at once, yet asking for them starts the downloads for chapter 13.
TEST_F(ChapterDownloadsIntegrationTest, ChaptersElevenAndTwelveFetchAheadAndNeverWait) {
    EXPECT_TRUE(WorldViewController::checkIfResourcesAreDownloadedForChapter(11));
    EXPECT_GT(ChapterDownloads::pendingDownloads(), 0u);
    // Asked again while they are on their way: nothing is asked twice.
    EXPECT_TRUE(WorldViewController::checkIfResourcesAreDownloadedForChapter(12));
    ASSERT_TRUE(settle());
    // The five bad files fail here too, so exactly 32 also shows that a failure is not retried
    // until someone asks again.
    EXPECT_EQ(requests(), 32u);
}

TEST_F(ChapterDownloadsIntegrationTest, PicturesTheBuildShipsCountAndNoUsableHostAsksForNothing) {
    Image image;
    image.width = image.height = 2;
    image.rgba.assign(16, 90);
    // One shipped picture stands for both sizes and for the other extension: the 1024 .png makes
    // the 512 and 1024 .jpg names present, but not the night picture.
    ASSERT_TRUE(ImageCodec::writePng(*dataDir / "images" / "TV_bg_green_1024.png", image));
    Utils::setImageFolders({*dataDir / "images"});
    EXPECT_TRUE(ChapterDownloads::isPresent("TV_bg_green_512.jpg"));
    EXPECT_TRUE(ChapterDownloads::isPresent("TV_bg_green_1024.jpg"));
    EXPECT_FALSE(ChapterDownloads::isPresent("TV_bg_night_512.jpg"));

    // No base at all, another scheme, a missing host and a host with a space are each turned down
    // before anything is queued, so the pending count is zero straight after the call.
    for (const char* base : {"", "ftp://files.example/x", "http:///nohost", "http://bad host/"}) {
        SCOPED_TRACE(base);
        Settings::shared().set("resources.baseUrl", base);
        EXPECT_FALSE(ChapterDownloads::tryToDownloadResourcesForChapter13());
        EXPECT_EQ(ChapterDownloads::pendingDownloads(), 0u);
    }
    EXPECT_EQ(requests(), 0u);
}

}  // namespace
}  // namespace qm
