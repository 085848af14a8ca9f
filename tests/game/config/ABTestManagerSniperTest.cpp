/*
 * Checks how the manager picks a test group, remembers it and reports it, with no request
 * involved. Tests either call the decision method directly or pass JSON through receive, then
 * compare groups, versions, tag, analytics events and the file on disk. Resetting the shared
 * manager stands for a new start: it drops the state in memory but leaves the file, which the next
 * call to manager() loads.
 */
#include "game/config/ABTestManagerSniper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/PropertyList.h"
#include "core/Random.h"
#include "game/support/RandomHelper.h"
#include "libs/analytics/GameAnalytics.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

struct Event {
    std::string name;
    Value parameters;
};

// No publisher host is configured here, so nothing is ever fetched: documents are
// handed to the manager the way the connection would hand them.
class ABTestManagerSniperTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        ABTestManagerSniper::resetShared();
        GameAnalytics::setListener([this](const std::string& name, const Value& parameters) {
            // Matches only at position 0, so other analytics events are left out and the size of
            // the list equals the number of groups drawn.
            if (name.rfind("AB test: ", 0) == 0) events.push_back({name, parameters});
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does.
        GameAnalytics::setListener(nullptr);
        ABTestManagerSniper::resetShared();
        VirtualTimeTest::TearDown();
    }

    ABTestManagerSniper& manager() { return ABTestManagerSniper::sharedABTestManager(); }

    void receive(const std::string& body, const std::optional<std::string>& eTag = std::nullopt) {
        // The tag comes before the body because it is saved together with the groups that the body
        // produces. Leaving it out plays a response without an ETag header.
        if (eTag) manager().eTagReceived(*eTag);
        manager().dataReceived(std::vector<uint8_t>(body.begin(), body.end()));
    }

    Value storedFile() const {
        auto bytes = readFile(ABTestManagerSniper::filePath());
        if (!bytes) return Value();
        // A missing or unreadable file gives an empty Value, so a comparison fails in the test
        // instead of reading through nothing.
        return parsePropertyList(*bytes).value_or(Value());
    }

    // The draw the manager will make next with the shared generator seeded so.
    static int32_t nextDraw(uint64_t seed) {
        // Seeds, draws once to learn the number, then seeds again so the manager gets that same
        // number. Another draw from the shared generator in between would break the prediction.
        Random::seedShared(seed);
        int32_t r = RandomHelper::getARandomNumber(100);
        Random::seedShared(seed);
        return r;
    }

    std::vector<Event> events;
};

// Gives all hundred percent to group 7, so whatever number is drawn, a result of 7 means that a
// draw took place.
const Value kAlways7 = Value(Value::Dictionary{{"7", 100}});

TEST_F(ABTestManagerSniperTest, GroupDecisionTable) {
    struct Case {
        const char* what;
        std::optional<int> group;  // the group held before
        int64_t storedVersion;     // -1: none stored
        bool newUser;
        int64_t version;
        bool reset;
        int expectedGroup;
        int64_t expectedVersion;
        bool drawn;
    };
    // With a group held, a new draw needs both a higher version and a reset. With none held, it
    // needs an unseen version and either a new user or a reset. In the fourth row version 3
    // arrives without a reset, so group 3 and version 2 both stay; in the fifth no group is drawn,
    // yet version 1 is recorded.
    const Case cases[] = {
        {"held, same version", 3, 2, true, 2, true, 3, 2, false},
        {"held, older document", 3, 4, false, 2, true, 3, 4, false},
        {"held, newer version without reset", 3, 2, true, 3, false, 3, 2, false},
        {"held, newer version with reset", 3, 2, false, 3, true, 7, 3, true},
        {"none, returning player, no reset", std::nullopt, -1, false, 1, false, 0, 1, false},
        {"none, version already seen", std::nullopt, 5, true, 5, true, 0, 5, false},
        {"none, new player", std::nullopt, -1, true, 1, false, 7, 1, true},
        {"none, returning player, reset", std::nullopt, -1, false, 1, true, 7, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ABTestManagerSniper::resetShared();
        events.clear();
        // Lay down the state the case starts from, as a file the manager loads.
        Value groups = Value::dictionary(), versions = Value::dictionary();
        if (c.group) groups.set("k", *c.group);
        // A case with -1 leaves the key out of the file altogether, which differs from storing a
        // low version.
        if (c.storedVersion >= 0) versions.set("k", c.storedVersion);
        // Has to be written before the next call to manager(), since creating the manager is what
        // loads the file.
        ASSERT_TRUE(atomicWriteFile(
            ABTestManagerSniper::filePath(),
            toXmlPropertyList(Value(Value::Dictionary{{"dictionaryOfTestsGroup", groups}, {"currentTestVersion", versions}}))));
        manager().setNewUserOfApp(c.newUser);

        manager().processGroupForTestVersionResetTestPercentages("k", c.version, c.reset, kAlways7);

        EXPECT_EQ(manager().getTestForTestKey("k"), c.expectedGroup);
        auto v = manager().currentTestVersion().find("k");
        ASSERT_NE(v, manager().currentTestVersion().end());
        EXPECT_EQ(v->second, c.expectedVersion);
        // A draw that lands in a group sends exactly one event; keeping a group or being left out
        // sends none.
        EXPECT_EQ(events.size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(ABTestManagerSniperTest, FiftyFiftyFollowsTheDrawAndItsShare) {
    const Value halves = Value(Value::Dictionary{{"1", 50}, {"2", 50}});
    int inFirst = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        // Each round starts with no group or version, because the direct call below does not write
        // the file. A saved version 4 would block the draw in the next round.
        ABTestManagerSniper::resetShared();
        events.clear();
        manager().setNewUserOfApp(true);
        // Taken after the manager exists and right before the decision, so nothing else uses up
        // the seeded number.
        const int32_t r = nextDraw(seed);
        manager().processGroupForTestVersionResetTestPercentages("kABTest_fastTrack", 4, false, halves);
        // The shares are laid end to end in order of group: a draw of 50 still falls in group 1,
        // 51 is the first in group 2.
        const int expected = r <= 50 ? 1 : 2;
        ASSERT_EQ(manager().getTestForTestKey("kABTest_fastTrack"), expected) << "draw " << r;
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, "AB test: kABTest_fastTrack ; Group: " + std::to_string(expected));
        EXPECT_EQ(events[0].parameters["version"].asInt(), 4);
        inFirst += expected == 1;
    }
    // About 200 of the 400 draws should land in group 1, and the bounds allow 40 either way. The
    // seeds are fixed, so the count is the same on every run.
    EXPECT_GT(inFirst, 160);
    EXPECT_LT(inFirst, 240);
}

TEST_F(ABTestManagerSniperTest, SharesBelowAHundredLeaveTheRestOutOfTheTestForThatVersion) {
    const Value eighty = Value(Value::Dictionary{{"2", 30}, {"3", 50}});
    bool sawOutside = false, sawInside = false;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        ABTestManagerSniper::resetShared();
        events.clear();
        manager().setNewUserOfApp(true);
        const int32_t r = nextDraw(seed);
        manager().processGroupForTestVersionResetTestPercentages("k", 1, false, eighty);
        // 30 + 50 covers draws up to 80: 30 gives group 2, 31 and 80 give group 3, and 81 falls
        // outside.
        const int expected = r <= 30 ? 2 : (r <= 80 ? 3 : 0);
        ASSERT_EQ(manager().getTestForTestKey("k"), expected) << "draw " << r;
        EXPECT_EQ(events.size(), expected == 0 ? 0u : 1u);
        // The version is recorded even for a player left outside, and that is what stops a second
        // draw below.
        EXPECT_EQ(manager().currentTestVersion().at("k"), 1);
        if (expected == 0) {
            sawOutside = true;
            // The same version again does not draw a second time.
            manager().processGroupForTestVersionResetTestPercentages("k", 1, true, eighty);
            // Even with reset set, version 1 is not higher than the recorded 1, so the player
            // stays outside.
            EXPECT_EQ(manager().getTestForTestKey("k"), 0);
            EXPECT_TRUE(events.empty());
        } else {
            sawInside = true;
        }
    }
    // Guards against seeds that happen to exercise only one of the two branches above.
    EXPECT_TRUE(sawOutside);
    EXPECT_TRUE(sawInside);
}

TEST_F(ABTestManagerSniperTest, MissingOrEmptyPercentagesGiveGroupZeroWithoutEvent) {
    manager().setNewUserOfApp(true);
    manager().processGroupForTestVersionResetTestPercentages("a", 1, false, Value());
    manager().processGroupForTestVersionResetTestPercentages("b", 1, false, Value::dictionary());
    // Looks in the dictionary itself, since getTestForTestKey also answers 0 for a key that was
    // never stored, as the last line shows.
    EXPECT_EQ(manager().dictionaryOfTestsGroup().at("a"), 0);
    EXPECT_EQ(manager().dictionaryOfTestsGroup().at("b"), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager().getTestForTestKey("never-seen"), 0);
}

TEST_F(ABTestManagerSniperTest, AVersionRiseWithoutResetKeepsTheGroupUntilAResetComes) {
    manager().setNewUserOfApp(true);
    receive(R"({"k": {"percentage": {"7": 100}, "version": 1}})");
    ASSERT_EQ(manager().getTestForTestKey("k"), 7);
    receive(R"({"k": {"percentage": {"8": 100}, "version": 2}})");
    EXPECT_EQ(manager().getTestForTestKey("k"), 7);
    // The version stays at 1 along with the group. Had 2 been recorded here, the next document,
    // also version 2, would not count as newer and its reset would be ignored.
    EXPECT_EQ(manager().currentTestVersion().at("k"), 1);
    receive(R"({"k": {"percentage": {"8": 100}, "version": 2, "reset": true}})");
    EXPECT_EQ(manager().getTestForTestKey("k"), 8);
    EXPECT_EQ(manager().currentTestVersion().at("k"), 2);
}

TEST_F(ABTestManagerSniperTest, AReturningPlayerJoinsOnlyWhenANewerVersionResets) {
    manager().setNewUserOfApp(false);
    receive(R"({"k": {"percentage": {"7": 100}, "version": 1}})");
    EXPECT_EQ(manager().getTestForTestKey("k"), 0);
    // Unlike a player who holds a group, one without a group takes over the version, so the same
    // document cannot draw later.
    EXPECT_EQ(manager().currentTestVersion().at("k"), 1);
    receive(R"({"k": {"percentage": {"7": 100}, "version": 2, "reset": true}})");
    EXPECT_EQ(manager().getTestForTestKey("k"), 7);
}

TEST_F(ABTestManagerSniperTest, AProcessedDocumentIsSavedWithItsETagAndReadAtTheNextStart) {
    // The application hears of new groups once they are saved.
    std::vector<Value> savedWhenTold;
    // Reads the file from inside the handler, so the tag is found there only if saving came first.
    ABTestManagerSniper::setGroupsUpdatedHandler([&] { savedWhenTold.push_back(storedFile()["eTagSaved"]); });
    manager().setNewUserOfApp(true);
    receive(R"({"kABTEST_interstitials": {"percentage": {"2": 100}, "version": 3},
                "gone": {"version": 1}})",
            "\"v1\"");

    const Value file = storedFile();
    // A test without percentages is stored too, with group 0 and its version.
    EXPECT_EQ(file["dictionaryOfTestsGroup"], Value(Value::Dictionary{{"kABTEST_interstitials", 2}, {"gone", 0}}));
    EXPECT_EQ(file["currentTestVersion"], Value(Value::Dictionary{{"kABTEST_interstitials", 3}, {"gone", 1}}));
    EXPECT_EQ(file["eTagSaved"].asString(), "\"v1\"");
    // One call for the whole document, although it holds two tests.
    EXPECT_EQ(savedWhenTold, std::vector<Value>{Value("\"v1\"")});
    // The handler refers to a local variable of this test, so it must not stay registered.
    ABTestManagerSniper::setGroupsUpdatedHandler(nullptr);

    // A test that leaves the document keeps its group; the next start reads the file.
    receive(R"({})", "\"v2\"");
    ABTestManagerSniper::resetShared();
    EXPECT_EQ(manager().getTestForTestKey("kABTEST_interstitials"), 2);
    EXPECT_EQ(manager().eTagSaved(), std::optional<std::string>("\"v2\""));
    // It was true before the reset, so the flag is not carried over by the file and has to be set
    // again at a start.
    EXPECT_FALSE(manager().newUserOfApp());
    // A response without a tag leaves none saved.
    receive(R"({})");
    // The key is removed, not stored empty, so the next request has no old tag to send.
    EXPECT_FALSE(storedFile().contains("eTagSaved"));
}

TEST_F(ABTestManagerSniperTest, ABadDocumentChangesNothing) {
    manager().setNewUserOfApp(true);
    receive(R"({"a": {"percentage": {"4": 100}, "version": 1}})", "\"good\"");
    const Value before = storedFile();
    // Most of these hold a sound entry b beside a broken one, or a b with a single wrong type.
    // They show that the whole document is checked before any test in it is applied; going entry
    // by entry would let b through.
    const char* bad[] = {
        "not json",
        "[1, 2]",
        R"({"b": {"percentage": {"5": 100}, "version": 1}, "a": 3})",
        R"({"b": {"percentage": {"5": 100}, "version": 1}, "c": {"percentage": "all"}})",
        R"({"b": {"percentage": {"5": "100"}, "version": 1}})",
        R"({"b": {"percentage": {"five": 100}, "version": 1}})",
        R"({"b": {"percentage": {"5": 100}, "version": "one"}})",
        R"({"b": {"percentage": {"5": 100}, "reset": "yes"}})",
    };
    for (const char* body : bad) {
        SCOPED_TRACE(body);
        // Also drops the event that the good document sent for a.
        events.clear();
        test::LogCapture errors;
        receive(body, "\"bad\"");
        EXPECT_EQ(errors.lines().size(), 1u);
        EXPECT_EQ(manager().getTestForTestKey("b"), 0);
        // Tells an absent entry from a stored group 0, which the line above cannot.
        EXPECT_EQ(manager().dictionaryOfTestsGroup().count("b"), 0u);
        EXPECT_EQ(manager().eTagSaved(), std::optional<std::string>("\"good\""));
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(storedFile(), before);
    }
    // An empty body (the answer "not modified") is no error at all.
    test::LogCapture errors;
    receive("", "\"good\"");
    EXPECT_TRUE(errors.lines().empty());
    EXPECT_EQ(manager().getTestForTestKey("a"), 4);
}

TEST_F(ABTestManagerSniperTest, ADamagedFileIsSetAsideAndTheGroupsStartEmpty) {
    {
        // The inner block closes the stream, so the text is on disk before the manager reads it.
        std::ofstream out(ABTestManagerSniper::filePath());
        out << "garbage";
    }
    // Must exist before the first call to manager(), because the file is read and the error logged
    // while the manager is created.
    test::LogCapture errors;
    EXPECT_TRUE(manager().dictionaryOfTestsGroup().empty());
    EXPECT_FALSE(manager().eTagSaved());
    EXPECT_EQ(errors.lines().size(), 1u);
    // The damaged file no longer lies at its path, so the next start does not trip over it again.
    EXPECT_FALSE(std::filesystem::exists(ABTestManagerSniper::filePath()));
}

TEST_F(ABTestManagerSniperTest, AFileWithOneDictionaryMissingReadsItEmpty) {
    ASSERT_TRUE(atomicWriteFile(ABTestManagerSniper::filePath(),
                                toXmlPropertyList(Value(Value::Dictionary{
                                    {"dictionaryOfTestsGroup", Value(Value::Dictionary{{"k", 2}, {"bad", "x"}})}}))));
    EXPECT_EQ(manager().getTestForTestKey("k"), 2);
    // Only the entry that is not a number is dropped; k beside it is still read. This is milder
    // than for a received document, where one bad value rejects everything.
    EXPECT_EQ(manager().dictionaryOfTestsGroup().count("bad"), 0u);
    EXPECT_TRUE(manager().currentTestVersion().empty());
}

}  // namespace
}  // namespace qm
