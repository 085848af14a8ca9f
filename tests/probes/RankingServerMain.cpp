// The loopback ranking server for local play of the two-player mode:
//   qm_ranking_server [--port N] [--start-score S] --key KEY --secret SECRET
// then run the game with ranking.baseUrl=http://127.0.0.1:N and the same key and secret.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "support/RankingServer.h"

namespace {
volatile std::sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
    int port = 8087;
    std::string key, secret;
    std::optional<long long> startScore;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--port")) port = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--key")) key = argv[i + 1];
        else if (!std::strcmp(argv[i], "--secret")) secret = argv[i + 1];
        else if (!std::strcmp(argv[i], "--start-score")) startScore = std::atoll(argv[i + 1]);
    }
    if (key.empty() || secret.empty()) {
        std::fprintf(stderr, "usage: qm_ranking_server [--port N] [--start-score S] --key KEY --secret SECRET\n");
        return 2;
    }
    qm::test::RankingServer server(key, secret);
    server.setStartingScore(startScore);
    if (!server.start(port)) {
        std::fprintf(stderr, "qm_ranking_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("ranking server on %s\n", server.baseUrl().c_str());
    std::fflush(stdout);
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
