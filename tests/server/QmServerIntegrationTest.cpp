// The publisher's server as players meet it: the real program on loopback, its documents
// with entity tags, the ranking kept in its data folder through a restart and a kill.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <httplib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "game/time/NtpClient.h"
#include "libs/http/OAuth1.h"
#include "platform/UdpSocket.h"
#include "publisher/RankingStore.h"
#include "support/ChildProcess.h"
#include "support/RankingServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Each entry joins a path relative to the folder with its size or "dir", so a 3-byte
// config/ab.json becomes "config/ab.json:3". Two snapshots are equal when the same names and sizes
// are there, whatever order the directory walk takes; a change of content that keeps the size does
// not show.
std::set<std::string> filesBelow(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string() + ":" +
                     (entry.is_regular_file() ? std::to_string(entry.file_size()) : "dir"));
    return names;
}

// Every test works on its own copy of the documents and an empty data path inside one temporary
// folder. SetUp does not start the server: the damaged-ranking test must put a file in place
// first, and the restart test calls start() several times on the same data.
class QmServerIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        documents = dir.path() / "documents";
        fs::create_directories(documents);
        for (const char* part : {"config", "crosspromo", "resources"})
            fs::copy(fs::path(QM_SERVER_DOCUMENTS) / part, documents / part, fs::copy_options::recursive);
        data = dir.path() / "data";
        before = filesBelow(documents);
    }
    // A test that edits a document must write the original back before it ends, because the
    // comparison here covers names and sizes over the whole documents folder.
    void TearDown() override { EXPECT_EQ(filesBelow(documents), before) << "the server wrote to its documents"; }

    // Starts the program; the client talks to the port it printed.
    void start() {
        // The new process is created before the assignment destroys the old ChildProcess. A test
        // that restarts therefore kills the old one and waits for it first, or two servers would
        // run on the same data folder for a moment.
        server = std::make_unique<test::ChildProcess>(
            QM_SERVER, std::vector<std::string>{"--data", data.string(), "--documents", documents.string()});
        // The port is taken from the printed address, as none is passed on the command line. The
        // wait for "network time" comes first, so that the output searched below already holds the
        // address.
        ASSERT_TRUE(server->waitForOutput("network time", 20)) << server->errors();
        std::smatch m;
        const std::string out = server->output();
        ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/)"))) << out;
        port = std::stoi(m[1]);
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        // Nothing in the fixture writes settings.json, so it comes from the program just started.
        // Key, secret and base address are read anew on each start, since the port may have
        // changed.
        const auto settings = parseJson(*readFile(data / "settings.json"));
        ASSERT_TRUE(settings);
        credentials = {(*settings)["ranking.consumerKey"].asString(), (*settings)["ranking.consumerSecret"].asString()};
        baseUrl = (*settings)["ranking.baseUrl"].asString();
    }
    // The signature covers the method, the full address and the body, while the client is given
    // only the path. baseUrl must therefore be the address from the server's own settings, or the
    // signatures would not match. Any method other than POST goes out as PUT.
    httplib::Result signedSend(const std::string& method, const std::string& path, const std::string& body) {
        httplib::Headers headers{
            {"Authorization", OAuth1::authorizationHeader(method, baseUrl + path, body, credentials)}};
        return method == "POST" ? client->Post(path, headers, body, "application/json")
                                : client->Put(path, headers, body, "application/json");
    }

    // Members are destroyed in reverse order, so the client and the server process go before the
    // temporary folder they use.
    test::TempDir dir;
    fs::path documents, data;
    std::set<std::string> before;
    std::unique_ptr<test::ChildProcess> server;
    std::unique_ptr<httplib::Client> client;
    OAuth1::Credentials credentials;
    std::string baseUrl;
    int port = 0;
};

TEST_F(QmServerIntegrationTest, EveryDocumentCarriesAnEntityTagAndAMatchAnswers304) {
    start();
    for (const char* path : {"/config/config.json", "/config/ab.json", "/config/remote_config.json",
                             "/crosspromo/campaigns.json", "/crosspromo/tidewalker/iphone/banner.png",
                             "/resources/sniper/resources/TV_bg_night_512.jpg"}) {
        SCOPED_TRACE(path);
        auto first = client->Get(path);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->status, 200);
        const std::string tag = first->get_header_value("ETag");
        ASSERT_FALSE(tag.empty());
        EXPECT_FALSE(first->body.empty());
        auto again = client->Get(path, {{"If-None-Match", tag}});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->status, 304);
        EXPECT_TRUE(again->body.empty());
        // An entity tag includes its double quotes, hence the escaped ones around a tag that no
        // document has.
        auto stale = client->Get(path, {{"If-None-Match", "\"other\""}});
        ASSERT_TRUE(stale);
        EXPECT_EQ(stale->status, 200);
    }
    // An edited document gets a new tag at once.
    const auto before = client->Get("/config/ab.json");
    ASSERT_TRUE(atomicWriteFile(documents / "config" / "ab.json", "{}\n"));
    // The request carries the tag from before the edit. A 304 here would mean the server still
    // answers with the old tag; with no pause after the write, a change noticed only later would
    // fail too.
    const auto after = client->Get("/config/ab.json", {{"If-None-Match", before->get_header_value("ETag")}});
    EXPECT_EQ(after->status, 200);
    EXPECT_EQ(after->body, "{}\n");
    // Puts the first body back: the 3 bytes of "{}\n" would otherwise show as a changed size in
    // TearDown.
    ASSERT_TRUE(atomicWriteFile(documents / "config" / "ab.json", before->body));
}

TEST_F(QmServerIntegrationTest, ADocumentEditedIntoBrokenJsonIsRefusedWithItsLineAndTheLastGoodOneStays) {
    start();
    const auto good = client->Get("/config/config.json");
    ASSERT_EQ(good->status, 200);
    const std::string original = *readFile(documents / "config" / "config.json");
    ASSERT_TRUE(atomicWriteFile(documents / "config" / "config.json", "{\n  \"Rating\": {\n    \"title\": oops\n}\n"));
    const auto served = client->Get("/config/config.json");
    EXPECT_EQ(served->status, 200);
    // Body and tag must both be the earlier ones: the old body under a new tag would make clients
    // that hold it fetch it again.
    EXPECT_EQ(served->body, good->body);
    EXPECT_EQ(served->get_header_value("ETag"), good->get_header_value("ETag"));
    EXPECT_TRUE(server->waitForErrors("config.json: line 3", 10)) << server->errors();
    ASSERT_TRUE(atomicWriteFile(documents / "config" / "config.json", original));
}

TEST_F(QmServerIntegrationTest, UnknownRequestsOversizeBodiesAndWaysOutAreRefused) {
    start();
    // The POSTs in this table go out without a signature. The 200 KiB one still expects 413 and
    // not 401, so the size limit has to answer ahead of the signature check. The paths with "..",
    // plain and as %2e%2e, must end in the same 404 as a missing document.
    struct Case {
        const char* method;
        std::string path;
        std::string body;
        int status;
    } cases[] = {
        {"GET", "/api/v1/leaderboards", "", 404},
        {"GET", "/api/v2/players/top/5", "", 404},
        {"DELETE", "/api/v1/players/1", "", 404},
        {"POST", "/api/v1/players/", std::string(200 * 1024, 'x'), 413},
        {"GET", "/../../etc/passwd", "", 404},
        {"GET", "/config/%2e%2e/%2e%2e/etc/passwd", "", 404},
        {"GET", "/config/missing.json", "", 404},
        {"POST", "/api/v1/players/", "{\"player\": {\"game_center_id\": \"G:1\"}}", 401},  // unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        httplib::Result r = c.method == std::string("GET")    ? client->Get(c.path)
                            : c.method == std::string("POST") ? client->Post(c.path, c.body, "application/json")
                                                              : client->Delete(c.path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status);
    }
}

TEST_F(QmServerIntegrationTest, TheRankingIsKeptAcrossARestartAndAKillRightAfterAnAnsweredSave) {
    start();
    auto made = signedSend("POST", "/api/v1/players/", R"({"player": {"game_center_id": "G:alder", "score": 1000}})");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->status, 201) << made->body;
    const auto player = parseJson(made->body);
    const std::string id = std::to_string((*player)["player"]["id"].asInt());
    auto saved = signedSend("PUT", "/api/v1/players/" + id, R"({"player": {"score": 1234}})");
    ASSERT_EQ(saved->status, 200) << saved->body;
    // SIGKILL leaves the process no chance to write anything more, so the score 1234 can only be
    // read back if it was stored before the 200 was sent. The wait makes sure the process is gone
    // before the next one opens the same data.
    server->kill(SIGKILL);
    server->wait(10);
    start();
    auto read = client->Get("/api/v1/game_center_players/G:alder");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->status, 200);
    EXPECT_EQ((*parseJson(read->body))["player"]["score"].asInt(), 1234) << read->body;
    // A second player, a clean stop, a restart: both there, ranked.
    ASSERT_EQ(signedSend("POST", "/api/v1/players/", R"({"player": {"game_center_id": "G:birch"}})")->status, 201);
    server->kill(SIGTERM);
    // Unlike the kill above, SIGTERM must lead to an orderly end with exit code 0.
    EXPECT_EQ(server->wait(10), 0);
    start();
    auto top = client->Get("/api/v1/players/top/10");
    ASSERT_TRUE(top);
    const auto list = parseJson(top->body);
    ASSERT_TRUE(list) << top->body;
    ASSERT_EQ((*list)["players"].asArray().size(), 2u) << top->body;
    EXPECT_EQ((*list)["players"].asArray()[0]["game_center_id"].asString(), "G:alder");
    // G:birch was made without a score and must stand behind G:alder's 1234, in second place of
    // the list and with ranking 2.
    EXPECT_EQ((*list)["players"].asArray()[1]["ranking"].asInt(), 2);
    // Its credentials stay the same, and everything it wrote is in its data folder.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path() == data || entry.path() == documents) << entry.path();
}

// A refused write tells the caller only what was wrong; the server's log says why in full,
// without the signature or the secret.
TEST_F(QmServerIntegrationTest, ARefusedSignatureIsToldInAFewWordsAndLoggedWithoutItsSecretParts) {
    start();
    auto made = signedSend("POST", "/api/v1/players/", R"({"player": {"game_center_id": "G:alder", "score": 1000}})");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->status, 201) << made->body;
    const std::string path = "/api/v1/players/" + std::to_string((*parseJson(made->body))["player"]["id"].asInt());
    const std::string body = R"({"player": {"score": 5}})";
    // One timestamp serves all the cases, so only the case that subtracts 3600 seconds differs in
    // age.
    const int64_t now = OAuth1::currentTimestamp();
    const std::string secret = credentials.consumerSecret;
    struct Case {
        const char* what;
        std::string signedBody, secret;
        int64_t timestamp;
        std::string nonce;
        int status;
        std::string error;
    };
    std::vector<std::string> signatures;  // what neither the answers nor the log may show
    // The request always carries `body` with score 5; the first case signs score 9 instead. The
    // order of the last two matters: "good" uses nonce n4 first and must succeed, so that the same
    // header values sent again fail for the nonce alone.
    for (const Case& c : {Case{"changed body", R"({"player": {"score": 9}})", secret, now, "n1", 401,
                               "signature does not match"},
                          Case{"wrong secret", body, "wrongsecret", now, "n2", 401, "signature does not match"},
                          Case{"stale timestamp", body, secret, now - 3600, "n3", 401, "stale timestamp"},
                          Case{"good", body, secret, now, "n4", 200, ""},
                          Case{"reused nonce", body, secret, now, "n4", 401, "nonce used"}}) {
        SCOPED_TRACE(c.what);
        const std::string header = OAuth1::authorizationHeader("PUT", baseUrl + path, c.signedBody,
                                                               {credentials.consumerKey, c.secret}, c.timestamp, c.nonce);
        OAuth1::Params params;
        ASSERT_TRUE(OAuth1::parseAuthorizationHeader(header, params));
        // Both spellings are kept because a base64 signature may contain +, / and =, which
        // percent-encoding turns into %2B, %2F and %3D. A search for one form would miss the
        // other. The accepted request's signature is collected as well.
        for (const auto& [k, v] : params)
            if (k == "oauth_signature") signatures.insert(signatures.end(), {v, OAuth1::percentEncode(v)});
        auto res = client->Put(path, {{"Authorization", header}}, body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
        if (c.status != 401) continue;
        const auto answer = parseJson(res->body);
        ASSERT_TRUE(answer) << res->body;
        EXPECT_EQ((*answer)["error"].asString(), c.error) << res->body;
        EXPECT_EQ(res->body.find("oauth_"), std::string::npos) << res->body;
        // The answer may not give away the hash the server worked out for the body, nor any oauth_
        // parameter, nor a signature from this or an earlier case.
        EXPECT_EQ(res->body.find(OAuth1::sha1Base64(body)), std::string::npos) << res->body;
        for (const std::string& signature : signatures) EXPECT_EQ(res->body.find(signature), std::string::npos);
        EXPECT_TRUE(server->waitForErrors("refused PUT " + path + " from 127.0.0.1: " + c.error, 10))
            << server->errors();
    }
    const std::string log = server->errors();
    // A changed body and a wrong secret get the same words in the answer. Only the log tells them
    // apart, by naming the body hash.
    EXPECT_NE(log.find("the body hash is not the body's"), std::string::npos) << log;
    for (const std::string& signature : signatures) EXPECT_EQ(log.find(signature), std::string::npos) << signature;
    EXPECT_EQ(log.find(secret), std::string::npos);
}

// Trophies are whole numbers from 0 to 2^31 - 1, ids are texts without control characters
// (a social-network id may be a number, kept as its decimal text); anything else is refused
// with 400 and leaves the player as it was.
TEST_F(QmServerIntegrationTest, BadScoresAndIdsAreRefusedAndTheRowStaysAsItWas) {
    start();
    auto made = signedSend("POST", "/api/v1/players/",
                           R"({"player": {"game_center_id": "G:alder", "score": 1000, "fb_uid": "fb-1"}})");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->status, 201) << made->body;
    const std::string path = "/api/v1/players/" + std::to_string((*parseJson(made->body))["player"]["id"].asInt());
    // Returns the whole player as JSON text, or "none" unless the lookup answers 200. Comparing
    // the full text catches a change in any field, not only in the score.
    auto row = [&](const std::string& gameCenterId) {
        auto read = client->Get("/api/v1/game_center_players/" + gameCenterId);
        EXPECT_TRUE(read);
        return read && read->status == 200 ? toJson((*parseJson(read->body))["player"]) : std::string("none");
    };
    const std::string before = row("G:alder");
    // The score cases sit just outside the range (2147483648 is 2^31) or have the wrong type;
    // 18446744073709551615 is 2^64 - 1, which would turn into -1 in a signed 64-bit number. The
    // fb_uid cases carry a valid score of 1300, so an unchanged row also proves that a refused
    // request is not applied in part.
    struct Case {
        const char* method;
        std::string body;
    } cases[] = {
        {"PUT", R"({"player": {"score": 18446744073709551615}})"},
        {"PUT", R"({"player": {"score": 2147483648}})"},
        {"PUT", R"({"player": {"score": -1}})"},
        {"PUT", R"({"player": {"score": "1200"}})"},
        {"PUT", R"({"player": {"score": 1.5}})"},
        {"PUT", R"({"player": {"score": true}})"},
        {"PUT", R"({"player": {"score": null}})"},
        {"PUT", R"({"player": {"score": {"n": 1}}})"},
        {"PUT", R"({"player": {"score": 1300, "fb_uid": {"id": 7}}})"},
        {"PUT", R"({"player": {"score": 1300, "fb_uid": -5}})"},
        {"PUT", R"({"player": {"score": 1300, "fb_uid": 1.5}})"},
        {"PUT", R"({"player": {"score": 1300, "fb_uid": ""}})"},
        {"PUT", R"({"player": {"score": 1300, "fb_uid": "fb\u0000x"}})"},
        {"PUT", R"({"player": {"score": 1300, "fb_uid": "fb\nx"}})"},
        {"PUT", R"({"player": 5})"},
        {"POST", R"({"player": {"game_center_id": "G:a\u0000b"}})"},
        {"POST", R"({"player": {"game_center_id": "G:\u0007"}})"},
        {"POST", R"({"player": {"game_center_id": ""}})"},
        {"POST", R"({"player": {"game_center_id": 5}})"},
        {"POST", R"({"player": {"game_center_id": "G:birch", "score": -3}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // PUTs aim at G:alder's own row and POSTs at the collection. Both are signed correctly, so
        // the 400 comes from the content and not from the signature.
        auto res = signedSend(c.method, c.method == std::string("PUT") ? path : "/api/v1/players/", c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << res->body;
        const auto answer = parseJson(res->body);
        ASSERT_TRUE(answer) << res->body;
        EXPECT_FALSE((*answer)["error"].asString().empty()) << res->body;
        EXPECT_EQ(row("G:alder"), before);
    }
    // The last POST has a good id and a bad score; no player may be left behind by it. The list of
    // one player below covers the other refused POSTs.
    EXPECT_EQ(row("G:birch"), "none");
    auto top = client->Get("/api/v1/players/top/10");
    ASSERT_TRUE(top);
    EXPECT_EQ((*parseJson(top->body))["players"].asArray().size(), 1u) << top->body;
    EXPECT_TRUE(server->waitForErrors("refused POST /api/v1/players/ from 127.0.0.1: game_center_id", 10))
        << server->errors();
    // A lookup of an id with a control character is refused too.
    auto lookup = client->Get("/api/v1/game_center_players/G:a%01b");
    // %01 in the path decodes to a control character, and the expected 400 differs from the 404 an
    // unknown id might suggest.
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->status, 400);
    // The edges are taken, and a numeric social-network id is kept as its decimal text.
    auto edge = signedSend("PUT", path, R"({"player": {"score": 2147483647, "fb_uid": 10000000000000001}})");
    // 2147483647 is 2^31 - 1, the highest score taken. The id 10000000000000001 lies above 2^53
    // and is odd, so a double would round it to 10000000000000000; finding the player under the
    // exact digits shows the number was never passed through one.
    ASSERT_TRUE(edge);
    ASSERT_EQ(edge->status, 200) << edge->body;
    auto found = client->Get("/api/v1/facebook_players/10000000000000001");
    ASSERT_TRUE(found);
    ASSERT_EQ(found->status, 200) << found->body;
    const auto player = (*parseJson(found->body))["player"];
    EXPECT_EQ(player["fb_uid"].asString(), "10000000000000001");
    EXPECT_EQ(player["score"].asInt(), 2147483647);
    ASSERT_EQ(signedSend("PUT", path, R"({"player": {"score": 0}})")->status, 200);
    EXPECT_EQ((*parseJson(client->Get("/api/v1/game_center_players/G:alder")->body))["player"]["score"].asInt(), 0);
}

// A ranking file that SQLite's quick check finds damaged keeps the server from starting; the
// file stays as it was.
TEST_F(QmServerIntegrationTest, ADamagedRankingIsRefusedAtStartAndLeftAsItIs) {
    fs::create_directories(data);
    const fs::path file = data / "ranking.sqlite";
    test::writeDamagedRanking(file);
    // A fatal assertion inside the helper returns only from the helper, so the test has to look
    // for it and stop here itself.
    if (HasFatalFailure()) return;
    const std::string bytes = *readFile(file);
    // start() is not used because it waits for a printed address, while this run is expected to
    // report the damage and exit with code 1 before it serves anything.
    server = std::make_unique<test::ChildProcess>(
        QM_SERVER, std::vector<std::string>{"--data", data.string(), "--documents", documents.string()});
    EXPECT_TRUE(server->waitForErrors("damaged", 20)) << server->errors();
    EXPECT_EQ(server->wait(20), 1);
    EXPECT_EQ(server->output().find("serving"), std::string::npos) << server->output();
    EXPECT_EQ(*readFile(file), bytes);
}

// The network time answers a client's request only: anything else is dropped unanswered
// (no reflecting at a forged sender) and counted in the log.
TEST_F(QmServerIntegrationTest, TheNetworkTimeAnswersOnlyAClientsRequest) {
    start();
    std::smatch m;
    const std::string out = server->output();
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(udp port (\d+))"))) << out;
    const uint16_t timePort = uint16_t(std::stoi(m[1]));
    ASSERT_NE(timePort, 0);
    UdpSocket socket;
    // Binding to port 0 lets the system choose a free port. The receive timeout turns a missing
    // answer into a failed check instead of an endless wait.
    ASSERT_TRUE(socket.open() && socket.bind("127.0.0.1", 0) && socket.setReceiveTimeout(10000));
    int64_t stamp = 1'700'000'000'000;
    // A good request, and the answer that comes next must be the one to it.
    auto askAndExpectItsAnswer = [&](std::string request) {
        // Bytes 40 to 47 of a request are its transmit timestamp, and the server must copy them
        // into bytes 24 to 31 of the answer. A fresh stamp each time makes requests distinct: had
        // the server answered a bad datagram sent before, that answer would arrive first and fail
        // the comparison.
        NtpClient::writeTimestamp(reinterpret_cast<uint8_t*>(request.data()) + 40, ++stamp, 0);
        ASSERT_EQ(socket.sendTo(request.data(), request.size(), "127.0.0.1", timePort), long(request.size()));
        // The buffer is larger than 48 bytes so that an answer that is too long is seen as such.
        std::array<char, 512> reply{};
        ASSERT_EQ(socket.receive(reply.data(), reply.size()), 48) << "an answer of 48 bytes";
        EXPECT_EQ(reply[0] & 0x07, 4) << "server mode";
        EXPECT_EQ(std::string(reply.data() + 24, 8), request.substr(40, 8)) << "the answer to that very request";
    };
    const NtpClient::Packet ours = NtpClient::buildRequest(0, 0);
    const std::string request(ours.begin(), ours.end());
    askAndExpectItsAnswer(request);
    // The first byte holds the version in bits 3 to 5 and the mode in the low three bits. (3 << 3)
    // | 4 is 28, version 3 in server mode; (4 << 3) | 3 is 35, version 4 in client mode.
    auto withFirst = [](std::string text, uint8_t first) { return text[0] = char(first), text; };
    const std::string bad[] = {
        "",
        "x",
        request.substr(0, 47),                  // too short
        withFirst(request, (3 << 3) | 4),       // server mode
        withFirst(request, (2 << 3) | 6),       // control mode
        withFirst(request, (3 << 3) | 7),       // private mode
        withFirst(request, (0 << 3) | 3),       // no version
        withFirst(request, (7 << 3) | 3),       // a version nobody speaks
        std::string(60000, '\0'),               // a large datagram, no client
    };
    for (const std::string& datagram : bad) {
        SCOPED_TRACE(testing::PrintToString(datagram.substr(0, 4)) + " of " + std::to_string(datagram.size()));
        ASSERT_EQ(socket.sendTo(datagram.data(), datagram.size(), "127.0.0.1", timePort), long(datagram.size()));
        askAndExpectItsAnswer(request);
    }
    // Version 4 and a request longer than 48 bytes are answered.
    askAndExpectItsAnswer(withFirst(request, (4 << 3) | 3));
    // This request is 68 bytes long, and the lambda still insists on an answer of 48.
    askAndExpectItsAnswer(request + std::string(20, '\x01'));
    // Nine bad datagrams were sent, yet the log line speaks of one: the first drop is reported at
    // once, and the count below must find no second report yet.
    EXPECT_TRUE(server->waitForErrors("dropped 1 datagram that was no time request", 10)) << server->errors();
    // The rest of this minute's drops are summed up later, not told one by one.
    const std::string log = server->errors();
    const std::string line = "network time: dropped";
    size_t told = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++told;
    EXPECT_EQ(told, 1u) << log;
}

// A plain TCP connection to the server on loopback; -1 when it cannot be made.
int connectTo(int port) {
    // SOCK_CLOEXEC keeps the descriptor out of any program started later; an inherited copy would
    // hold the connection open after this process closes its own.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Clients that only connect, or send a request a byte at a time, hold no worker: with 200 of
// them, every normal request is answered at once, and the slow ones are let go when their
// time is up (the dripping ones told 408).
TEST_F(QmServerIntegrationTest, SlowClientsKeepNobodyWaiting) {
    start();
    std::vector<int> silent, dripping;
    for (int i = 0; i < 200; ++i) {
        const int fd = connectTo(port);
        ASSERT_GE(fd, 0) << i;
        (i % 2 ? dripping : silent).push_back(fd);
    }
    // The text ends inside a header value with no line end, so the request never becomes complete.
    // Every byte dripped later only makes X-Slow longer.
    const std::string opening = "GET /config/config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    for (int fd : dripping)
        ASSERT_EQ(::send(fd, opening.data(), opening.size(), MSG_NOSIGNAL), ssize_t(opening.size()));
    // One byte on each, over and over, far faster than any wait between bytes runs out; it
    // stops when the test does, however it ends.
    struct Drip {
        std::atomic<bool> done{false};
        std::thread thread;
        // A failed ASSERT returns from the test at once, and destroying a std::thread that is
        // still joinable would end the whole program. drip is declared after the descriptor lists,
        // so the thread is joined before they go away.
        ~Drip() {
            done = true;
            if (thread.joinable()) thread.join();
        }
    } drip;
    drip.thread = std::thread([&] {
        while (!drip.done) {
            // MSG_DONTWAIT keeps one full connection from holding up the drip on the others, and
            // MSG_NOSIGNAL prevents a SIGPIPE once the server has closed one. Errors are ignored
            // because such closes are expected.
            for (int fd : dripping) (void)::send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // A new client for each round means a new connection, which has to be picked up while the
        // 200 slow ones are there. The rounds alternate between the ranking and a document.
        httplib::Client normal("127.0.0.1", port);
        // Before, no answer came while the slow ones dripped; now each comes in milliseconds.
        normal.set_connection_timeout(5);
        normal.set_read_timeout(5);
        auto res = normal.Get(i % 2 ? "/config/config.json" : "/api/v1/players/top/5");
        ASSERT_TRUE(res) << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
    }
    // Every slow connection is let go: the silent ones as idle, the dripping ones told 408.
    auto closedWithin = [](int fd, double seconds, std::string& received) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (n > 0) received.append(buffer, size_t(n));
            // 0 bytes is an orderly close. Errors such as a connection reset count as closed too,
            // which can happen here because the drip keeps sending to connections the server has
            // already ended.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return true;
        }
        return false;
    };
    // The drip is still running during this loop, so these connections must be ended for the total
    // time they take; no pause between bytes does it.
    for (int fd : dripping) {
        std::string received;
        EXPECT_TRUE(closedWithin(fd, 60, received)) << "a dripping connection stays open";
        EXPECT_EQ(received.rfind("HTTP/1.1 408", 0), 0u) << received;
    }
    for (int fd : silent) {
        std::string received;
        EXPECT_TRUE(closedWithin(fd, 60, received)) << "a silent connection stays open";
        // A silent connection never began a request, so it is closed without any answer.
        EXPECT_EQ(received, "");
    }
    // The thread must be finished before the descriptors are closed. It would otherwise send to
    // numbers that are closed or already belong to something else. After this join the destructor
    // finds nothing left to join.
    drip.done = true;
    drip.thread.join();
    for (int fd : silent) ::close(fd);
    for (int fd : dripping) ::close(fd);
    EXPECT_TRUE(server->waitForErrors("too slow to send a request", 10)) << server->errors();
    // And the server still answers.
    auto after = client->Get("/config/ab.json");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

}  // namespace
}  // namespace qm
