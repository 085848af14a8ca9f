// The publisher's side for local and LAN play: documents, ranking and network time on one address.
//   qm-server --data DIR [--documents DIR] [--address A] [--port N] [--public-host H]
//             [--chat-host DOMAIN --chat-address A --chat-port N --chat-ca FILE]
// It writes DIR/settings.json, the game's settings that point every host at it, and prints
//   qm-server: serving http://H:N/ (network time on udp port M)
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "publisher/DocumentHost.h"
#include "publisher/HttpFront.h"
#include "publisher/RankingApi.h"
#include "publisher/RankingStore.h"
#include "publisher/SntpResponder.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The handler does nothing but set this flag, of the type a signal handler may write. The loop at
// the end of main polls it and does the actual shutdown outside signal context.
volatile std::sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }

// Goes to stderr, so that stdout carries just the serving line a launching script may wait for.
void logLine(const std::string& text) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%H:%M:%S", std::localtime(&now));
    std::cerr << stamp << " qm-server: " << text << std::endl;
}

// Written whole or not at all, readable by the owner only.
bool writeAtomically(const fs::path& file, const std::string& text) {
    // The temporary file sits beside the target because a rename replaces a file in one step only
    // within one filesystem.
    const fs::path temporary = file.string() + ".tmp";
    {
        // The inner block closes the stream before the file's mode is changed and it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        // Checked after the flush, so that a failed write, such as on a full disk, returns before
        // the rename and leaves the previous file in place.
        if (!out) return false;
    }
    ::chmod(temporary.c_str(), 0600);
    std::error_code ec;
    fs::rename(temporary, file, ec);
    return !ec;
}

std::string randomText(size_t length) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string text;
    // The array's size counts its terminating zero, so one is subtracted: 37 bytes, 36 usable
    // characters.
    for (size_t i = 0; i < length; ++i) text += alphabet[device() % (sizeof(alphabet) - 1)];
    return text;
}

// The ranking's consumer key and secret: made at the first start and kept.
bool consumerCredentials(const fs::path& file, std::string& key, std::string& secret) {
    std::ifstream in(file);
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, malformed text gives a discarded value that is not an
        // object, and control falls through to making new credentials.
        json j = json::parse(text.str(), nullptr, false);
        if (j.is_object() && j.value("key", "").size() > 0 && j.value("secret", "").size() > 0) {
            key = j["key"];
            secret = j["secret"];
            return true;
        }
        logLine(file.string() + " is damaged; new credentials are made");
    }
    // Reached when the file cannot be opened or holds no usable pair. The new pair also goes into
    // settings.json, which main rewrites at each start.
    key = randomText(20);
    secret = randomText(40);
    return writeAtomically(file, json{{"key", key}, {"secret", secret}}.dump(4) + "\n");
}

}  // namespace

// Startup runs in a fixed order: folder, credentials, ranking store, routes, then the listening
// socket, whose port number the time responder and the settings need. Requests are served on a
// second thread while this one waits for a signal. Failure of any of these steps except network
// time ends the program with 1.
int main(int argc, char** argv) {
    CLI::App cli{"The publisher's documents, the ranking and the network time for Quiet Meridian"};
    std::string dataDir, documents = QM_SERVER_DOCUMENTS, address = "127.0.0.1", publicHost;
    std::string chatHost, chatAddress, chatCa, shareCa;
    int port = 0, chatPort = 0;
    // Optional, so that an explicit 0 differs from the option not being given.
    std::optional<long long> startScore;
    cli.add_option("--data", dataDir, "The folder the server keeps its ranking and settings in")->required();
    cli.add_option("--documents", documents, "The folder of the served documents")->check(CLI::ExistingDirectory);
    cli.add_option("--address", address, "The address to listen on");
    cli.add_option("--port", port, "The port (0: a free one); network time uses the same number on UDP when free");
    cli.add_option("--public-host", publicHost, "The host name or address the game is told (default: the address)");
    cli.add_option("--chat-host", chatHost, "The chat server's domain, written to the settings");
    cli.add_option("--chat-address", chatAddress, "The chat server's address");
    cli.add_option("--chat-port", chatPort, "The chat server's port");
    cli.add_option("--chat-ca", chatCa, "The certificate authority of the chat server's certificate");
    cli.add_option("--share-ca", shareCa,
                   "Serve the settings (at /play/settings.json) and this certificate authority (at /play/ca.pem) "
                   "to the other machines of the network")
        ->check(CLI::ExistingFile);
    cli.add_option("--start-score", startScore, "Trophies every new player starts with");
    CLI11_PARSE(cli, argc, argv);
    // Must follow parsing, since --address may have changed the default.
    if (publicHost.empty()) publicHost = address;

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const fs::path data = fs::weakly_canonical(dataDir, ec);
    // A folder that already exists is no error. A failed creation shows up here, because the path
    // is then not a directory.
    if (ec || !fs::is_directory(data)) {
        logLine("cannot use the data folder " + dataDir);
        return 1;
    }
    std::string key, secret, error;
    if (!consumerCredentials(data / "consumer.json", key, secret)) {
        logLine("cannot write " + (data / "consumer.json").string());
        return 1;
    }
    auto store = qm::server::SqliteRankingStore::open(data / "ranking.sqlite", &error);
    if (!store) {
        logLine("cannot open the ranking " + (data / "ranking.sqlite").string() + ": " + error +
                "; the file is left as it is (move it aside to start with an empty ranking)");
        return 1;
    }

    // Requests are gathered whole within a deadline before a worker sees them (HttpFront), so
    // slow clients hold no worker; idle connections are let go after the keep-alive timeout.
    qm::server::HttpFront http(logLine);
    http.set_payload_max_length(qm::server::RankingApi::kMaxBody);
    http.set_keep_alive_max_count(8);
    http.set_keep_alive_timeout(5);
    qm::server::RankingApi ranking(key, secret, *store);
    ranking.setStartingScore(startScore);
    ranking.setLog(logLine);
    ranking.install(http);
    qm::server::DocumentHost host(documents, logLine);
    host.install(http);
    http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        // Searching backwards from position 0 tests just the prefix. The body is filled in only
        // when it is empty, so a 404 answer with its own message keeps it.
        if (req.path.rfind("/api/", 0) == 0 && res.status == 404 && res.body.empty())
            res.set_content("{\"error\": \"no such request\"}", "application/json");
    });
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (res.status >= 400) logLine(req.method + " " + req.path + " -> " + std::to_string(res.status));
    });
    // The returned number is the real port. With --port 0 it is known only now, so everything
    // below uses bound instead of port.
    const int bound = http.listenOn(address, port);
    if (bound <= 0) {
        logLine("cannot listen on " + address + ":" + std::to_string(port));
        return 1;
    }
    using Sntp = qm::server::SntpResponder;
    auto sntp = std::make_unique<Sntp>(address, uint16_t(bound), Sntp::Behaviour::SystemClock, 0, logLine);
    // TCP and UDP ports are separate, so the number bound above may be taken on UDP; any free port
    // is tried then. If that fails too, the server still runs, the settings name port 123 and the
    // serving line prints 0.
    if (!sntp->ok()) sntp = std::make_unique<Sntp>(address, 0, Sntp::Behaviour::SystemClock, 0, logLine);
    if (!sntp->ok()) logLine("cannot answer network time on " + address + "; the game's time checks will wait");

    const std::string base = "http://" + publicHost + ":" + std::to_string(bound) + "/";
    json settings = {
        {"publisher.freeBaseUrl", base},
        {"publisher.paidBaseUrl", base},
        {"resources.baseUrl", base + "resources"},
        {"ads.crossPromo.configUrl", base + "crosspromo/campaigns.json"},
        {"ads.crossPromo.imageBaseUrl", base + "crosspromo/"},
        {"ranking.baseUrl", "http://" + publicHost + ":" + std::to_string(bound)},
        {"ranking.consumerKey", key},
        {"ranking.consumerSecret", secret},
        {"ntp.hosts", json::array({publicHost})},
        {"ntp.port", sntp->ok() ? int(sntp->port()) : 123},
    };
    // Without --chat-host no chat key is written at all, and the other chat options have no
    // effect.
    if (!chatHost.empty()) {
        settings["chat.host"] = chatHost;
        settings["chat.serverAddress"] = chatAddress.empty() ? publicHost : chatAddress;
        settings["chat.port"] = chatPort;
        settings["chat.caFile"] = chatCa;
    }
    if (!writeAtomically(data / "settings.json", settings.dump(4) + "\n")) {
        logLine("cannot write " + (data / "settings.json").string());
        return 1;
    }
    if (!shareCa.empty()) {
        // For the other machines: the same settings, their certificate authority a file of their own.
        json shared = settings;
        // This is a file path on this machine, meaningless on another; those machines fetch the
        // certificate from /play/ca.pem.
        shared.erase("chat.caFile");
        // The handler owns its copy of the text, since it runs after this block's variables are
        // gone.
        http.Get("/play/settings.json", [text = shared.dump(4) + "\n"](const httplib::Request&, httplib::Response& res) {
            res.set_content(text, "application/json");
        });
        // Read once at startup, so a certificate file replaced later is served only after a
        // restart.
        std::ifstream in(shareCa);
        std::stringstream authority;
        authority << in.rdbuf();
        http.Get("/play/ca.pem", [text = authority.str()](const httplib::Request&, httplib::Response& res) {
            res.set_content(text, "application/x-pem-file");
        });
    }
    // Installed before the serving line is printed, so a script that reads the line and signals at
    // once still gets an orderly stop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // serve() occupies its own thread; the wait below holds back the serving line until requests
    // are being taken.
    std::thread listening([&] { http.serve(); });
    while (!http.serving()) std::this_thread::yield();
    std::printf("qm-server: serving %s (network time on udp port %d)\n", base.c_str(), sntp->ok() ? int(sntp->port()) : 0);
    // Output to a pipe is buffered in blocks, so without the flush a waiting reader might not see
    // the line.
    std::fflush(stdout);
    logLine("documents from " + fs::weakly_canonical(documents, ec).string() + ", ranking in " +
            (data / "ranking.sqlite").string() + " (" + std::to_string(store->count()) + " players)");
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Shutting down lets serve() return, which the join waits for. The join must come before main
    // returns: destroying a joinable thread terminates the program, and the handlers use the store
    // and other locals of main.
    http.shutDown();
    listening.join();
    logLine("stopped");
    return 0;
}
