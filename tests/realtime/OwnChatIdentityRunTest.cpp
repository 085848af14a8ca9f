// Two new players against the servers of `scripts/services play`, each game making its own identity (no
// identity is written for them): A's sign-in ends on the find-match screen, B's in the lobby. They duel, A
// asks B to be friends and B accepts; back in their lobbies each sees the other online, B's messages
// show over A's lobby, and once both have the other's chat open their messages show there as they come.
// A started again on the same folder signs in to the chat without registering.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "support/ChildProcess.h"
#include "support/LocalServices.h"
#include "support/MenuRunSupport.h"
#include "support/TestSupport.h"
#include "support/TwoPlayerRunSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

// The digits of the lobby account a run signed in with ("" before it has).
std::string lobbyDigits(const std::string& errors) {
    std::smatch m;
    return std::regex_search(errors, m, std::regex(R"(signed in to the lobby as gc\.(\d+)@)")) ? m[1].str() : "";
}

// Waits until `a`'s log holds `text`, reading both runs' logs meanwhile (neither may stall on a full pipe
// while the other is waited for).
bool waitFor(ChildProcess& a, const std::string& text, ChildProcess& other, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.3) {
        if (a.waitForErrors(text, 0.25)) return true;
        other.waitForErrors("\n\n\n", 0.05);
    }
    return a.waitForErrors(text, 0);
}

// Presses of a key from `from` to `to` seconds, every `step`: a player pressing until it takes.
std::string presses(const std::string& key, double from, double to, double step) {
    std::string steps;
    for (double t = from; t <= to + 1e-6; t += step)
        steps += ", {\"time\": " + std::to_string(t) + ", \"key\": \"" + key + "\"}";
    return steps;
}

TEST(OwnChatIdentityRunTest, NewPlayersBefriendedAfterADuelSeeEachOtherOnlineAndChat) {
    test::TempDir dir;
    test::LoopbackNtpHosts ntpHosts;
    test::LocalServices services(dir.path());
    ASSERT_TRUE(services.started()) << services.errors();
    if (!services.hasChat()) GTEST_SKIP() << "no chat server here: " << services.errors();
    // Past the tutorial duels, so that FIND MATCH pairs the two; nothing else is prepared.
    auto player = [&](const std::string& name) {
        const auto data = dir.path() / name;
        EXPECT_TRUE(test::writePreparedRecord(data, [&](RecordsManager& record) {
            for (int c = 1; c <= 3 && c < int(record.chapters().size()); ++c)
                record.chapters()[size_t(c)]->setIsUnlocked(true);
            record.setMultiplayer_wins(3);
            record.setMultiplayer_defeats(3);
        }));
        return data;
    };
    const auto dataA = player("alder"), dataB = player("birch");
    auto script = [&](const std::string& name, const std::string& steps) {
        const auto file = dir.path() / (name + ".json");
        EXPECT_TRUE(atomicWriteFile(file, steps));
        return file;
    };
    // A: the find-match screen straight from the title (its sign-in ends there, never in the lobby); shoots and
    // resigns; ADD FRIEND until it is asked; back to the title (the result's menu leads to the find-match screen,
    // its back to the title); the lobby a while, then the friends screen, B's chat, and an answer.
    const auto stepsA = script("a", R"([{"time": 7, "key": "findMatch"}, {"time": 23, "key": "fire"},
        {"time": 25, "key": "pause"}, {"time": 25.5, "key": "resign"})" +
                                        presses("addContact", 29, 41, 1) +
                                        R"(, {"time": 44, "key": "menu"}, {"time": 44.5, "key": "back"},
        {"time": 46, "key": "lobby"}, {"time": 68, "key": "friends"}, {"time": 75, "tap": "contactRow"},
        {"time": 78, "tap": "inputField"}, {"time": 78.5, "text": "hello birch"}, {"time": 79, "key": "return"}])");
    // B: the lobby, FIND MATCH; accepts the friendship; back to the lobby, the friends screen, A's chat, two
    // messages while A is in its lobby (the first makes B a row of A's list, the second shows as a banner) and
    // another once A has its chat open.
    const auto stepsB = script("b", R"([{"time": 2, "key": "lobby"}, {"time": 8, "tap": "buttonFindMatch"},
        {"time": 24, "key": "fire"})" + presses("addContactAccept", 29.5, 41.5, 1) +
                                        R"(, {"time": 46, "key": "menu"}, {"time": 46.5, "key": "back"},
        {"time": 50, "key": "friends"}, {"time": 56, "tap": "contactRow"}, {"time": 59, "tap": "inputField"},
        {"time": 59.5, "text": "hello alder"}, {"time": 60, "key": "return"}, {"time": 63, "tap": "inputField"},
        {"time": 63.5, "text": "are you there"}, {"time": 64, "key": "return"}, {"time": 84, "tap": "inputField"},
        {"time": 84.5, "text": "see you at the docks"}, {"time": 85, "key": "return"}])");
    auto args = [&](const std::string& name, const fs::path& data, const fs::path& steps, const char* seed) {
        const auto own = dir.path() / (name + "-settings.json");
        EXPECT_TRUE(atomicWriteFile(own, "{\"player.alias\": \"" + name + "\"}"));
        return std::vector<std::string>{
            "--headless", "--data-dir", data.string(), "--settings", services.settingsFile(), "--settings",
            own.string(), "--seed",     seed,          "--input",    steps.string()};
    };
    ChildProcess a(QM_EXECUTABLE, args("alder", dataA, stepsA, "2"));
    ChildProcess b(QM_EXECUTABLE, args("birch", dataB, stepsB, "8"));
    ASSERT_TRUE(waitFor(a, "signed in to the lobby as", b, 60)) << a.errors();
    ASSERT_TRUE(waitFor(b, "signed in to the lobby as", a, 60)) << b.errors();
    const std::string idA = lobbyDigits(a.errors()), idB = lobbyDigits(b.errors());
    ASSERT_FALSE(idA.empty());
    ASSERT_FALSE(idB.empty());
    // B's friends list shows A online while A is in its lobby, where B's second message shows as a banner; A's list
    // shows B online; each chat screen shows the other's message as it comes.
    EXPECT_TRUE(waitFor(b, "Contact going online " + idA, a, 150)) << b.errors() << "\n---- A ----\n" << a.errors();
    EXPECT_TRUE(waitFor(a, "friend list: banner \"birch\" \"are you there\"", b, 60)) << a.errors() << "\n---- B ----\n"
                                                                                      << b.errors();
    EXPECT_TRUE(waitFor(a, "Contact going online " + idB, b, 60)) << a.errors();
    EXPECT_TRUE(waitFor(a, "Chat: the conversation with " + idB + " opens on 2 messages, 2 of them new", b, 60))
        << a.errors();
    EXPECT_TRUE(waitFor(b, "Chat: \"hello birch\" from " + idA + " shows in the conversation", a, 60))
        << b.errors() << "\n---- A ----\n"
        << a.errors();
    EXPECT_TRUE(waitFor(a, "Chat: \"see you at the docks\" from " + idB + " shows in the conversation", b, 60))
        << a.errors() << "\n---- B ----\n"
        << b.errors();
    a.kill(SIGTERM);
    b.kill(SIGTERM);
    EXPECT_EQ(a.wait(30), 0) << a.errors();
    EXPECT_EQ(b.wait(30), 0) << b.errors();
    // One chat account each, made by the game itself, named after its lobby identity.
    EXPECT_NE(a.errors().find("LarkChat: Registering new user"), std::string::npos) << a.errors();
    const std::string accounts = readFile(dir.path() / "services" / "prosody.log").value_or("");
    EXPECT_NE(accounts.find("User account created: larkrow_vessel_" + idA + "@"), std::string::npos) << accounts;
    EXPECT_NE(accounts.find("User account created: larkrow_vessel_" + idB + "@"), std::string::npos) << accounts;

    // A again on its folder: the chat signs in at launch with the account it has.
    const auto idle = script("again", "[]");
    ChildProcess again(QM_EXECUTABLE, args("alder", dataA, idle, "3"));
    EXPECT_TRUE(again.waitForErrors("LarkChat: Status is online", 60)) << again.errors();
    again.kill(SIGTERM);
    EXPECT_EQ(again.wait(30), 0) << again.errors();
    EXPECT_EQ(again.errors().find("Registering new user"), std::string::npos) << again.errors();
    EXPECT_EQ(again.errors().find("SASL authentication failed"), std::string::npos) << again.errors();
}

}  // namespace
}  // namespace qm
