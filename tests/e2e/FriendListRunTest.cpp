// The friend list in the real game, inside the play-with-friends screen (the `friends`
// key, as the lobby's friends button opens it), against the loopback ranking server: the
// friends added after duels are listed; drawn (with QM_KEEP_SHOTS set, a picture of each
// device kept there), their rows show the trophies the server holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "game/records/Chapter.h"
#include "game/records/RecordsManager.h"
#include "libs/chat/Contact.h"
#include "support/TwoPlayerRunSupport.h"
#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/MenuRunSupport.h"
#include "support/RankingServer.h"
#include "support/SntpResponder.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class FriendListRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the two-player entry checks first: the configuration document and the network time.
        ASSERT_TRUE(test::serveEmptyConfigDocument(http));
        sntp = std::make_unique<test::SntpResponder>("127.0.0.1", 0, test::SntpResponder::Behaviour::Correct);
        ASSERT_TRUE(sntp->ok());
        ranking.addPlayer("G:bob", 1200);
        ranking.addPlayer("G:cat", 300);
        ASSERT_TRUE(ranking.start());
    }
    std::string file(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        EXPECT_TRUE(atomicWriteFile(path, text));
        return path.string();
    }

    test::TempDir dir;
    test::LoopbackHttpServer http;
    test::RankingServer ranking{"abcdefghijklmn", "secretx"};
    std::unique_ptr<test::SntpResponder> sntp;
    test::LoopbackNtpHosts ntpHosts;
};

TEST_F(FriendListRunTest, ThePlayWithFriendsScreenListsTheAddedFriendsWithTheirTrophies) {
    Value s = Value::dictionary();
    s.set("publisher.freeBaseUrl", http.url("/"));
    s.set("ntp.port", int(sntp->port()));
    ranking.addSettingsTo(s);
    const std::string settings = file("settings.json", toJson(s));
    const std::string script = file("steps.json", R"([{"frame": 30, "key": "friends"}])");
    const bool keep = std::getenv("QM_KEEP_SHOTS") != nullptr;
    for (const char* device : {"iphone5", "ipad3"}) {
        SCOPED_TRACE(device);
        const auto data = dir.path() / device;
        ASSERT_TRUE(test::writePreparedRecord(data, [](RecordsManager& record) {
            for (int c = 1; c <= 3 && c < int(record.chapters().size()); ++c) record.chapters()[size_t(c)]->setIsUnlocked(true);
            record.setMultiplayer_gamecenterID("G:solo");
            record.setMultiplayer_alias("Solo");
            Contacts added;
            for (const auto& [id, alias] : {std::pair{"bob", "Bob"}, {"cat", "Cat"}}) {
                auto c = Contact::contactWithId(id);
                c->setName(alias);
                added.push_back(c);
            }
            record.setAddedFriendsContactList(added);
        }));
        ASSERT_TRUE(test::writePreparedGroups(data, {{"kABTest_sniperFacebookChat", 1}}));
        std::string arguments = "--headless --seed 5 --device " + std::string(device) + " --frames 600 --data-dir '" +
                                data.string() + "' --settings '" + settings + "' --input '" + script + "'";
        std::string output;
        if (keep) {
            const auto shot = std::filesystem::path(std::getenv("QM_KEEP_SHOTS")) / (std::string("friend-list-") + device + ".png");
            test::GameRun run = test::runGame(arguments + " --screenshot '" + shot.string() + "'");
            ASSERT_EQ(run.exitCode, 0) << run.output;
            output = run.output;
        } else {
            test::GameRun run = test::runGame(arguments);
            ASSERT_EQ(run.exitCode, 0) << run.output;
            output = run.output;
        }
        EXPECT_NE(output.find("friend list: bob shown as \"Bob\""), std::string::npos) << output;
        EXPECT_NE(output.find("friend list: cat shown as \"Cat\""), std::string::npos) << output;
        // The rows (and so their trophies) are made when the list is drawn.
        if (keep) {
            EXPECT_NE(output.find("friend list: bob has 1,200 trophies"), std::string::npos) << output;
            EXPECT_NE(output.find("friend list: cat has 300 trophies"), std::string::npos) << output;
        }
    }
}

}  // namespace
}  // namespace qm
