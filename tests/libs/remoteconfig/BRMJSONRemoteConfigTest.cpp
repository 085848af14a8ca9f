/*
 * Checks how a JSON configuration picks the version sections that fit the running application and
 * hands their values to attributes and components. The version helpers are tried alone first; the
 * fixture tests then build a config with create, pass a literal document to applyMapping and read
 * back what the setters stored. Nothing is downloaded: the rule for downloading again is judged
 * from a stored date and a virtual clock.
 */
#include "libs/remoteconfig/BRMJSONRemoteConfig.h"

#include <gtest/gtest.h>

#include "core/UserDefaults.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// The text must be valid JSON, since value() is taken without a check.
Value json(const std::string& text) { return JSONDecode(Value::Data(text.begin(), text.end())).value(); }

// A component that keeps what it was handed under each key path.
struct Recorder : PVBaseRemoteConfigProtocol {
    std::map<std::string, Value> values;
    int calls = 0;
    void setValuesFromKey(const Value& value, const std::string& keyPath) override {
        values[keyPath] = value;
        ++calls;
    }
};

// A configuration for a chosen application version with two attributes of its own.
class VersionedConfig : public BRMJSONRemoteConfig {
public:
    explicit VersionedConfig(std::string version) : version_(std::move(version)) {
        // The setters capture this and write into the public fields, so an instance must not be
        // copied or moved once constructed.
        registerAttribute("lives", [this](const Value& v) { lives = v.asInt(); });
        registerAttribute("greeting", [this](const Value& v) { greeting = v.asString(); });
    }
    std::string getVersion() const override { return version_; }
    void setupMapping() override {
        mapRemoteKeyPathToLocalAttributeDefaultInt("game.lives", "lives", 3);
        mapRemoteKeyPathToLocalAttributeDefaultValue("greeting", "greeting", Value("hello"));
    }
    // Starts at 0, so the 3 read right after create can only have come through the mapping.
    int64_t lives = 0;
    std::string greeting;

private:
    std::string version_;
};

// UserDefaults is shared by the whole process, so it is reset on both sides of each test, inside
// the base fixture's own set-up and tear-down.
class BRMJSONRemoteConfigTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        UserDefaults::reset();
    }
    void TearDown() override {
        UserDefaults::reset();
        VirtualTimeTest::TearDown();
    }
};

// The number counts the zeros to add, not the parts to reach: "1.2" with 2 gives four parts. Zero
// and negative counts leave the text as it is.
TEST(BRMJSONRemoteConfigVersions, CompleteWithZeros) {
    EXPECT_EQ(BRMJSONRemoteConfig::completeWithZerosNTimes("1.2", 2), "1.2.0.0");
    EXPECT_EQ(BRMJSONRemoteConfig::completeWithZerosNTimes("1.2", 0), "1.2");
    EXPECT_EQ(BRMJSONRemoteConfig::completeWithZerosNTimes("1.2", -1), "1.2");
}

TEST(BRMJSONRemoteConfigVersions, SectionsApplyByVersion) {
    // A bare section needs an equal version, "+" also accepts higher ones and "-" lower ones.
    // Parts compare as numbers, so 1.10 lies above 1.9 and outside "1.2-". Absent parts count as
    // zero, so "1.2.0" equals 1.2 and "2.0.1-" takes in 2.
    struct Case {
        const char* section;
        const char* version;
        bool applies;
    } cases[] = {
        {"1.2", "1.2", true},      {"1.2.0", "1.2", true},    {"1.2+", "1.2", true},    {"1.2-", "1.2", true},
        {"1.1+", "1.2", true},     {"1.1", "1.2", false},     {"1.3-", "1.2", true},    {"1.3+", "1.2", false},
        {"1.2.1+", "1.2", false},  {"2-", "1.2", true},       {"1.2-", "1.10", false},  {"1.9+", "1.10", true},
        {"1.10-", "1.9", true},    {"2.0.1-", "2", true},     {"2.0.1+", "2", false},   {"2.1.3-", "2.1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BRMJSONRemoteConfig::sectionAppliesToVersion(c.section, c.version), c.applies)
            << c.section << " for version " << c.version;
}

TEST(BRMJSONRemoteConfigVersions, AppliedFromLowestToHighest) {
    // Given out of order on purpose: the result must be sorted by version, with "1.2.1+" dropped
    // because 1.2 is below it.
    std::vector<std::string> sections = {"2-", "1.3-", "1.2.1+", "1.2", "1.1+"};
    EXPECT_EQ(BRMJSONRemoteConfig::sectionsToApply(sections, "1.2"),
              (std::vector<std::string>{"1.1+", "1.2", "1.3-", "2-"}));
    EXPECT_EQ(BRMJSONRemoteConfig::sectionsToApply({"1.10+", "1.9+", "1.2+"}, "1.10"),
              (std::vector<std::string>{"1.2+", "1.9+", "1.10+"}));
}

TEST_F(BRMJSONRemoteConfigTest, MappingDefaultsAreSetAtOnce) {
    auto config = PVBaseRemoteConfig::create<VersionedConfig>("1.2");
    EXPECT_EQ(config->lives, 3);
    EXPECT_EQ(config->greeting, "hello");
    EXPECT_EQ(config->PVRemoteConfigStatus(), PVBaseRemoteConfig::kStatusNoValues);
}

TEST_F(BRMJSONRemoteConfigTest, HighestMatchingSectionWinsAndMissingKeysKeepTheirValues) {
    auto config = PVBaseRemoteConfig::create<VersionedConfig>("1.2");
    auto target = std::make_shared<Recorder>();
    config->mapRemoteKeyPathToLocalClass("LocalNotification", target);
    config->applyMapping(json(R"({
            "defaults": {"game": {"lives": 5}, "greeting": "hi", "LocalNotification": {"message": "base"}},
            "1.1+": {"game": {"lives": 6}},
            "1.2": {"game": {"lives": 7}, "LocalNotification": {"message": "one two"}},
            "1.2.1+": {"game": {"lives": 99}, "greeting": "too new"},
            "1.3-": {"game": {"lives": 8}},
            "2-": {"game": {"lives": 9}},
            "beta": {"game": {"lives": 100}}
        })"));
    // For version 1.2 lives goes 5, 6, 7, 8, 9 as the sections apply in rising order. "1.2.1+" is
    // too new and "beta" is no version, so 99 and 100 never arrive.
    EXPECT_EQ(config->lives, 9);
    EXPECT_EQ(config->greeting, "hi");
    // The sections after "1.2" carry no LocalNotification, so its message stays in force.
    EXPECT_EQ(target->values["LocalNotification"]["message"].asString(), "one two");
}

TEST_F(BRMJSONRemoteConfigTest, OnlyDefaults) {
    auto config = PVBaseRemoteConfig::create<VersionedConfig>("3.0");
    config->applyMapping(json(R"({"defaults": {"game": {"lives": 4}}})"));
    EXPECT_EQ(config->lives, 4);
    EXPECT_EQ(config->greeting, "hello");
}

TEST_F(BRMJSONRemoteConfigTest, NeedsToDownloadByRate) {
    class DailyConfig : public BRMJSONRemoteConfig {
    public:
        double redownloadRate() const override { return 86400; }
    };
    auto config = PVBaseRemoteConfig::create<DailyConfig>();
    EXPECT_TRUE(config->needsToDownloadRemoteFile());
    // A rate of 86400 seconds is 24 hours. A download 10 hours old is recent enough; 15 hours
    // later it is 25 hours old and due. With no stored date, as above, a download is due at once.
    UserDefaults::standard().setObject(config->defaultsKeyLastDownload(),
                                       Value(Value::Date{clock->sinceReferenceDate() - 10 * 3600}));
    EXPECT_FALSE(config->needsToDownloadRemoteFile());
    advance(15 * 3600);
    EXPECT_TRUE(config->needsToDownloadRemoteFile());
}

}  // namespace
}  // namespace qm
