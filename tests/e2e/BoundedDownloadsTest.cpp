// Downloads keep to a memory bound: a server answering 50 MB to every document the
// game asks for (configuration, A/B groups, remote configuration, rankings, the
// campaign list) leaves the game's peak memory near that of a run whose server has
// nothing; a campaign list of 20,000 campaigns fetches their pictures a few at a time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "platform/desktop/CurlHttp.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct MeasuredRun {
    int status = 0;
    long peakKilobytes = 0;  // the process's own high-water mark of resident memory
    std::string output;
};

MeasuredRun runMeasured(const std::vector<std::string>& arguments, const std::filesystem::path& outputFile) {
    std::vector<char*> argv{const_cast<char*>(QM_EXECUTABLE)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("QM_NTP_HOSTS", "[]", 1);
        ::execv(QM_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    MeasuredRun run;
    struct rusage usage {};
    ::wait4(child, &run.status, 0, &usage);
    run.peakKilobytes = usage.ru_maxrss;
    run.output = readFile(outputFile).value_or("");
    return run;
}

class BoundedDownloadsTest : public ::testing::Test {
protected:
    // The settings that point every kind of document at the server.
    std::filesystem::path settingsFor(const std::string& name) {
        const auto file = dir / (name + "-settings.json");
        EXPECT_TRUE(atomicWriteFile(file, "{\"publisher.freeBaseUrl\": \"" + server.url("/publisher/") +
                                              "\", \"ads.crossPromo.configUrl\": \"" + server.url("/campaigns.json") +
                                              "\", \"ads.crossPromo.imageBaseUrl\": \"" + server.url("/mkt/") +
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

}  // namespace
}  // namespace qm
