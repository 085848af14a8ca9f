// Downloads keep to a memory bound: a server answering 50 MB to every document the
// game asks for (configuration, A/B groups, remote configuration, rankings, the
// campaign list) leaves the game's peak memory near that of a run whose server has
// nothing; a campaign list of 20,000 campaigns fetches their pictures a few at a time.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/FileUtil.h"
#include "platform/desktop/CurlHttp.h"
#include "support/ChildProcess.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using MeasuredRun = test::ChildRun;

MeasuredRun runMeasured(const std::vector<std::string>& arguments, const std::filesystem::path& outputFile) {
    return test::runGameInChild(arguments, outputFile);
}

// A loopback server that takes connections and never answers, counting how many are
// open at once (a connection the client closes is counted out before new ones are let in).
class HoldingServer {
public:
    HoldingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 1024) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        ::pipe2(stop_, O_CLOEXEC);
        thread_ = std::thread([this] { serve(); });
    }
    ~HoldingServer() {
        if (thread_.joinable()) {
            [[maybe_unused]] ssize_t n = ::write(stop_[1], "x", 1);
            thread_.join();
        }
        for (int fd : {listener_, stop_[0], stop_[1]})
            if (fd >= 0) ::close(fd);
    }
    int port() const { return port_; }
    int peak() const { return peak_; }
    int accepted() const { return accepted_; }

private:
    void serve() {
        std::vector<int> open;
        while (true) {
            std::vector<pollfd> watched{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (int fd : open) watched.push_back({fd, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0) continue;
            if (watched[0].revents) break;
            // Closed connections first: they went before any new one came.
            for (size_t i = 2; i < watched.size(); ++i) {
                if (!watched[i].revents) continue;
                char buffer[4096];
                if (::read(watched[i].fd, buffer, sizeof buffer) > 0) continue;  // the request: never answered
                ::close(watched[i].fd);
                open.erase(std::find(open.begin(), open.end(), watched[i].fd));
            }
            if (watched[1].revents & POLLIN) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    open.push_back(fd);
                    ++accepted_;
                    peak_ = std::max(peak_.load(), int(open.size()));
                }
            }
        }
        for (int fd : open) ::close(fd);
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> peak_{0}, accepted_{0};
    std::thread thread_;
};

class BoundedDownloadsTest : public ::testing::Test {
protected:
    // The settings that point every kind of document at the server.
    std::filesystem::path settingsFor(const std::string& name, const std::string& imageBase = "") {
        const auto file = dir / (name + "-settings.json");
        EXPECT_TRUE(atomicWriteFile(file, "{\"publisher.freeBaseUrl\": \"" + server.url("/publisher/") +
                                              "\", \"ads.crossPromo.configUrl\": \"" + server.url("/campaigns.json") +
                                              "\", \"ads.crossPromo.imageBaseUrl\": \"" +
                                              (imageBase.empty() ? server.url("/mkt/") : imageBase) +
                                              "\", \"ranking.baseUrl\": \"" + server.url("/ranking") + "\"}"));
        return file;
    }
    // The title, then the two-player lobby: the launch's documents and the ranking's requests.
    MeasuredRun play(const std::string& name) {
        const auto script = dir / "lobby.json";
        EXPECT_TRUE(atomicWriteFile(script, R"([{"time": 3.0, "key": "lobby"}])"));
        return runMeasured({"--headless", "--seed", "3", "--frames", "400", "--input", script.string(), "--data-dir",
                            (dir / name).string(), "--settings", settingsFor(name).string()},
                           dir / (name + ".txt"));
    }
    void record(const httplib::Request& request) {
        std::lock_guard lock(mutex);
        asked.insert(request.path);
    }

    test::TempDir dir;
    test::LoopbackHttpServer server;
    std::mutex mutex;
    std::set<std::string> asked;
    std::atomic<bool> huge{false};
};

TEST_F(BoundedDownloadsTest, FiftyMegabytesForEachDocumentLeaveThePeakMemoryNearItsUsual) {
    constexpr size_t kHuge = size_t(50) << 20;
    auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        record(request);
        if (!huge) {
            response.status = 404;
            return;
        }
        response.set_content_provider(kHuge, "application/json", [](size_t offset, size_t length, httplib::DataSink& sink) {
            static const std::string block(64 << 10, ' ');
            const size_t n = std::min(length, block.size());
            return offset == 0 ? sink.write("[", 1) : sink.write(block.data(), n);
        });
    };
    server.server().Get(".*", answer);
    server.server().Post(".*", answer);
    ASSERT_TRUE(server.start());

    MeasuredRun usual = play("usual");
    ASSERT_TRUE(WIFEXITED(usual.status) && WEXITSTATUS(usual.status) == 0) << usual.output;
    huge = true;
    MeasuredRun flooded = play("flooded");
    ASSERT_TRUE(WIFEXITED(flooded.status) && WEXITSTATUS(flooded.status) == 0) << flooded.output;

    std::string paths;
    for (const auto& path : asked) paths += path + " ";
    for (const char* kind : {"/publisher/config/config.json", "/publisher/config/ab.json",
                             "/publisher/config/remote_config.json", "/ranking/", "/campaigns.json"})
        EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [&](const std::string& p) { return p.rfind(kind, 0) == 0; }))
            << kind << " not asked for; asked: " << paths;
    EXPECT_NE(flooded.output.find("transfer aborted"), std::string::npos) << flooded.output;
    EXPECT_LT(flooded.peakKilobytes, 2 * usual.peakKilobytes)
        << "usual " << usual.peakKilobytes << " KB, flooded " << flooded.peakKilobytes << " KB; asked: " << paths;
}

// Every campaign's picture is wanted at once; they are fetched a few at a time.
TEST_F(BoundedDownloadsTest, TwentyThousandCampaignsFetchTheirPicturesAFewAtATime) {
    std::string list = R"({"campaigns": [)";
    for (int i = 0; i < 20000; ++i)
        list += std::string(i ? "," : "") + R"({"id":"c)" + std::to_string(i) +
                R"(","app_id":1,"image":"b.png","type":"banner","active":true})";
    list += "]}";
    ASSERT_LT(list.size(), size_t(4) << 20);
    server.server().Get("/campaigns.json", [&](const httplib::Request& request, httplib::Response& response) {
        record(request);
        response.set_content(list, "application/json");
    });
    ASSERT_TRUE(server.start());
    HoldingServer pictures;
    ASSERT_GT(pictures.port(), 0);

    // The title, paced to real time, until the pictures' first places are taken (the
    // server holds every picture it is asked for).
    const std::string base = "http://127.0.0.1:" + std::to_string(pictures.port()) + "/mkt/";
    ::setenv("QM_NTP_HOSTS", "[]", 1);
    test::ChildProcess game(QM_EXECUTABLE, {"--headless", "--seed", "3", "--data-dir", (dir / "campaigns").string(),
                                            "--settings", settingsFor("campaigns", base).string()});
    ASSERT_TRUE(game.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);  // 4 s on an idle machine
    while (pictures.accepted() < int(CurlHttp::kMostTransfersAtOnce) && std::chrono::steady_clock::now() < deadline)
        game.waitForErrors("\n\n", 0.05);  // reads the game's output meanwhile
    game.kill(SIGTERM);
    EXPECT_EQ(game.wait(30), 0) << game.errors();
    EXPECT_EQ(asked.count("/campaigns.json"), 1u);
    EXPECT_GE(pictures.accepted(), int(CurlHttp::kMostTransfersAtOnce)) << game.errors();
    EXPECT_LE(pictures.peak(), int(CurlHttp::kMostTransfersAtOnce)) << pictures.accepted() << " accepted";
}

}  // namespace
}  // namespace qm
