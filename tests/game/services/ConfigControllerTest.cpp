#include "game/services/ConfigController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Json.h"
#include "core/Settings.h"
#include "game/config/ABTestManagerSniper.h"
#include "game/records/RecordsManager.h"
#include "libs/ads/AdsController.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/RecordedLinks.h"
#include "support/LogCapture.h"
#include "support/RecordsTestSupport.h"

namespace qm {
namespace {

// Documents are handed to the controller as the connection would hand them.
class ConfigControllerTest : public test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        record().reset();
        AdsController::resetInstance();
        ConfigController::resetRetryDelay();
        device = std::make_shared<FixedDevice>();
        // Several expectations rest on these defaults: 1.9 is compared with the versions in the
        // documents, and 7.1 selects the store links for system 7 and later.
        device->setAppVersion("1.9");
        device->setSystemVersion("7.1");
        // The platform object outlives the test, so its device is kept here and restored in
        // TearDown().
        previousDevice = Platform::shared().device;
        Platform::shared().device = device;
        // The presenter captures this fixture, so TearDown() has to remove it before the fixture
        // is destroyed.
        ConfigController::setAlertPresenter([this](const ConfigController::UpdateAlert& a) { alerts.push_back(a); });
        links = std::make_shared<RecordedLinks>();
        Platform::shared().links = links;
    }
    void TearDown() override {
        ConfigController::setAlertPresenter(nullptr);
        Platform::shared().links.reset();
        Platform::shared().device = previousDevice;
        AdsController::resetInstance();
        RecordsTest::TearDown();
    }

    static RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    void receive(const std::string& body) { controller.dataReceived(std::vector<uint8_t>(body.begin(), body.end())); }

    ConfigController controller;
    std::shared_ptr<FixedDevice> device;
    std::shared_ptr<Device> previousDevice;
    std::vector<ConfigController::UpdateAlert> alerts;
    std::shared_ptr<RecordedLinks> links;
};

// Fills all nine sections that are copied and adds an unknown one, which must not disturb the
// rest.
const char* kFullDocument = R"({
    "Rating": {"title": "Nice shot", "message": "Rate us", "buttonCancel": "Later", "buttonRate": "Sure",
               "linkFree": "https://store.example/free", "linkPaied": "https://store.example/paid",
               "linkFreeIOS7": "http://store.example/free7", "linkPaiedIOS7": "https://store.example/paid7",
               "specialRatingVersion": "2.0"},
    "MultiplayerRatingSystem": {"FABAngularCoefficient": 0.5, "FABLinearCoefficient": 3, "FABMax": 50,
                                "FABMin": 2, "tiers": ["100", "200"], "timesToAddTutorial": 2,
                                "timesToAddTutorial2": 0},
    "Price": {"multiplyFactor": 1.5, "multiplyFactor2": 0.75},
    "Utils": {"adMob": "unit-7", "analyticsDay0": 1, "analyticsDay1": 2, "analyticsMonth0": 3,
              "analyticsMonth1": 4, "analyticsYear0": 2030, "analyticsYear1": 2031},
    "Lives": {"timeToGiveLife": 300, "timeToGiveLife2": 200, "maxLives": 5, "maxLives2": 6},
    "Ads": {"interval": 90.5},
    "Notifications": {"notifyChristmas": 24, "notifyMessage": "Ho ho"},
    "LarkChat": {"room": "snipers"},
    "StartersPack": {"startersPackTime": 1000, "startersPackTime2": 2000},
    "Unknown": {"x": 1}
})";

TEST_F(ConfigControllerTest, EverySectionIsCopiedIntoTheSavedRecord) {
    EXPECT_FALSE(controller.hasReceivedData());
    receive(kFullDocument);
    ASSERT_TRUE(controller.hasReceivedData());

    RecordsManager& r = relaunch();
    EXPECT_EQ(r.ratingAlertTitle(), "Nice shot");
    EXPECT_EQ(r.ratingAlertMessage(), "Rate us");  // 1.9 is below the special rating version
    EXPECT_EQ(r.ratingAlertButtonCancel(), "Later");
    EXPECT_EQ(r.ratingAlertButtonRate(), "Sure");
    EXPECT_EQ(r.ratingAlertLinkFree(), "https://store.example/free");
    EXPECT_EQ(r.ratingAlertLinkPaied(), "https://store.example/paid");
    EXPECT_EQ(r.ratingAlertLinkFreeIOS7(), "http://store.example/free7");
    EXPECT_EQ(r.ratingAlertLinkPaiedIOS7(), "https://store.example/paid7");
    EXPECT_FLOAT_EQ(r.multiplayer_ratingsystem_FABAngularCoefficient(), 0.5f);
    EXPECT_FLOAT_EQ(r.multiplayer_ratingsystem_FABLinearCoefficient(), 3.0f);
    EXPECT_FLOAT_EQ(r.multiplayer_ratingsystem_FABMax(), 50.0f);
    EXPECT_FLOAT_EQ(r.multiplayer_ratingsystem_FABMin(), 2.0f);
    EXPECT_EQ(r.multiplayer_ratingsystem_tiers(), (Value::Array{"100", "200"}));
    // The record holds one more than the document adds: 2 becomes 3, and 0 becomes 1 in the next
    // line.
    EXPECT_EQ(r.timesToShowTutorial(), 3);
    EXPECT_EQ(r.timesToShowTutorial2(), 1);
    EXPECT_FLOAT_EQ(r.priceMultiplyFactor(), 1.5f);
    EXPECT_FLOAT_EQ(r.priceMultiplyFactor2(), 0.75f);
    EXPECT_EQ(r.analyticsDay0(), 1);
    EXPECT_EQ(r.analyticsMonth1(), 4);
    EXPECT_EQ(r.analyticsYear1(), 2031);
    EXPECT_EQ(r.timeToGiveLife(), 300);
    EXPECT_EQ(r.timeToGiveLife2(), 200);
    EXPECT_EQ(r.maxLives(), 5);
    EXPECT_EQ(r.maxLives2(), 6);
    EXPECT_DOUBLE_EQ(r.intervalToShowInterstitial(), 90.5);
    EXPECT_EQ(r.notifyChristmas(), 24);
    EXPECT_EQ(r.notifyMessage(), "Ho ho");
    EXPECT_EQ(r.larkChatRoom(), "snipers");
    EXPECT_EQ(r.startersPackTime(), 1000);
    EXPECT_EQ(r.startersPackTime2(), 2000);
    // Values the record keeps only while the game runs were set on the running record.
    EXPECT_DOUBLE_EQ(AdsController::instance().minInterstitialIntervalInSec(), 90.5);
}

TEST_F(ConfigControllerTest, AMissingMemberOrSectionKeepsTheCurrentValue) {
    record().setMultiplayer_ratingsystem_FABMax(41.0f);
    record().setPriceMultiplyFactor(1.25f);
    record().setLarkChatRoom("old_room");
    record().setRatingAlertTitle("old title");
    record().setShouldShowSpecialRatingMessage(false);
    record().setMaxLives(12);
    // Three sections are present but lack the member set above, while FABMin, maxLives2 and
    // multiplyFactor2 show that their neighbours are still copied. Rating is left out altogether.
    receive(R"({"MultiplayerRatingSystem": {"FABMin": 3}, "LarkChat": {"other": 1},
                "Lives": {"maxLives2": 4}, "Price": {"multiplyFactor2": 0}})");

    EXPECT_FLOAT_EQ(record().multiplayer_ratingsystem_FABMax(), 41.0f);
    EXPECT_FLOAT_EQ(record().multiplayer_ratingsystem_FABMin(), 3.0f);
    EXPECT_FLOAT_EQ(record().priceMultiplyFactor(), 1.25f);
    // A factor of 0 would make prices vanish, so it is stored as 1.
    EXPECT_FLOAT_EQ(record().priceMultiplyFactor2(), 1.0f);  // nothing is no price factor
    EXPECT_EQ(record().larkChatRoom(), "old_room");
    EXPECT_EQ(record().maxLives(), 12);
    EXPECT_EQ(record().maxLives2(), 4);
    // Without "Rating" the rating texts stay and the special message is not evaluated.
    EXPECT_EQ(record().ratingAlertTitle(), "old title");
    EXPECT_FALSE(record().shouldShowSpecialRatingMessage());
}

TEST_F(ConfigControllerTest, TheInterstitialIntervalNeedsMoreThanHalfASecondAndNoIntervalGroup) {
    struct Case {
        double interval;
        int group;
        bool applied;
    };
    // 0.5 itself is refused and 0.6 accepted, so the limit is exclusive. Groups 2 and 4 keep their
    // interval whatever the document says.
    const Case cases[] = {{0.5, 0, false}, {0.6, 0, true}, {90, 2, false}, {90, 4, false}, {90, 1, true}, {90, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " in group " << c.group);
        // The record starts at 120 and the ads controller at 7. Neither occurs in the table, so a
        // value left alone can be told from one that was applied.
        record().setIntervalToShowInterstitial(120);
        AdsController::instance().setMinInterstitialIntervalInSec(7);
        ABTestManagerSniper::sharedABTestManager().setTestForTestKey(kABTEST_interstitials, c.group);
        // to_string() writes six decimals, so 0.6 is sent as 0.600000 and reads back as the same
        // number.
        receive(R"({"Ads": {"interval": )" + std::to_string(c.interval) + "}}");
        EXPECT_DOUBLE_EQ(record().intervalToShowInterstitial(), c.applied ? c.interval : 120);
        // Record and ads controller change together or not at all.
        EXPECT_DOUBLE_EQ(AdsController::instance().minInterstitialIntervalInSec(), c.applied ? c.interval : 7);
    }
}

TEST_F(ConfigControllerTest, ASectionOfTheWrongKindEndsTheCopyingThereAndTheDocumentIsStillHeld) {
    // Sections are copied in the order Rating, MultiplayerRatingSystem, Price, Utils, Lives, Ads,
    // Notifications, LarkChat, StartersPack; the one of the wrong kind and those after it are not.
    struct Case {
        const char* body;
        int maxLives;  // stored afterwards; 4 is the value before
        float priceFactor;  // stored afterwards; 1.25 before
        const char* title;  // stored afterwards; "old" before
    };
    // In the first row Price fails before Lives is reached, so 9 is lost although Lives stands
    // first in the text. In the second Ads fails after both, so 9 and 2.0 are kept. A negative
    // count is refused like a wrong kind. One bad member costs its whole section: timeToGiveLife
    // as a list keeps maxLives at 4, and a bad specialRatingVersion keeps the title "old".
    const Case cases[] = {
        {R"({"Lives": {"maxLives": 9}, "Price": "cheap"})", 4, 1.25f, "old"},
        {R"({"Lives": {"maxLives": 9}, "Ads": {"interval": true}, "Price": {"multiplyFactor": 2}})", 9, 2.0f, "old"},
        {R"({"Lives": {"maxLives": -1}, "Price": {"multiplyFactor": 2}})", 4, 2.0f, "old"},
        {R"({"Lives": {"maxLives": "9"}, "Rating": {"title": "new"}})", 4, 1.25f, "new"},
        {R"({"Lives": {"maxLives": 9}, "Rating": {"title": 5}})", 4, 1.25f, "old"},
        {R"({"Lives": {"maxLives": 9, "timeToGiveLife": [60]}, "Rating": {"title": "new"}})", 4, 1.25f, "new"},
        {R"({"MultiplayerRatingSystem": {"tiers": [{"x": 1}]}, "Rating": {"title": "new"}, "Lives": {"maxLives": 9}})",
         4, 1.25f, "new"},
        {R"({"Rating": {"title": "new", "specialRatingVersion": {"v": 2}}, "Lives": {"maxLives": 9}})", 4, 1.25f,
         "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        record().setMaxLives(4);
        record().setPriceMultiplyFactor(1.25f);
        record().setRatingAlertTitle("old");
        // Saved so that relaunch() finds these values when the document copies nothing.
        record().save();
        ConfigController first;  // the first document of a run
        test::LogCapture errors;
        // The length comes from string_view, so the terminating zero is not part of the body.
        first.dataReceived(std::vector<uint8_t>(c.body, c.body + std::string_view(c.body).size()));
        // One line for each document, since copying stops at the first section that fails.
        EXPECT_EQ(errors.lines().size(), 1u);
        EXPECT_TRUE(first.hasReceivedData()) << "the two-player checks take the document";
        // The held document is the received one as a whole, including a Lives section that was not
        // copied.
        EXPECT_TRUE(first.configContent()->contains("Lives"));
        RecordsManager& stored = relaunch();
        EXPECT_EQ(stored.maxLives(), c.maxLives);
        EXPECT_FLOAT_EQ(stored.priceMultiplyFactor(), c.priceFactor);
        EXPECT_EQ(stored.ratingAlertTitle(), c.title);
    }
    // A version of no kind reads as none: nothing is required.
    receive(R"({"Versioning": {"HardUpdate": {"version": [2]}, "SoftUpdate": "2.0"}, "Lives": {"maxLives": 9}})");
    EXPECT_TRUE(controller.hasReceivedData());
    EXPECT_FALSE(controller.isMultiplayerHardUpdateAvailable());
    EXPECT_FALSE(controller.isMultiplayerSoftUpdateAvailable());
    // Versioning is not among the copied sections, so its odd content does not stop Lives.
    EXPECT_EQ(record().maxLives(), 9);
}

TEST_F(ConfigControllerTest, ABodyThatIsNoJsonObjectDropsTheDocumentAndCopiesNothing) {
    receive(R"({"Versioning": {"HardUpdate": {"version": "1.5"}}, "Lives": {"maxLives": 8}})");
    ASSERT_TRUE(controller.hasReceivedData());
    // maxLives is already 8 here, and the loop sends 8 again, so a difference could only come from
    // a bad body.
    const Value before = record().toDictionary();
    // A document cut off before its last brace, and two texts that are valid JSON but no object.
    for (const char* body : {"{\"Lives\": {\"maxLives\": 9}", "[1]", "\"text\""}) {
        SCOPED_TRACE(body);
        // Brings back a held document for each round; otherwise the later rounds could not show
        // that it is dropped.
        receive(R"({"Lives": {"maxLives": 8}})");
        ASSERT_TRUE(controller.hasReceivedData());
        test::LogCapture errors;
        receive(body);
        EXPECT_EQ(errors.lines().size(), 1u);
        EXPECT_FALSE(controller.hasReceivedData());
        EXPECT_EQ(record().toDictionary(), before);
    }
    // No body at all changes nothing.
    receive(R"({"Lives": {"maxLives": 8}})");
    // An empty body is treated differently from a broken one: the document held before stays.
    controller.dataReceived({});
    EXPECT_TRUE(controller.hasReceivedData());
}

TEST_F(ConfigControllerTest, AVersionIsTenTimesItsLeadingNumberRounded) {
    struct Case {
        Value version;
        int value;
    };
    // Halves round away from zero: 1.25 gives 12.5 and then 13, -0.25 gives -2.5 and then -3. Text
    // is read up to the first character that does not fit, so "2.1.3" gives 2.1 and " 3.04a" gives
    // 30.4, rounded to 30. "1.10" is 1.1 and therefore 11, below the 19 of "1.9". Booleans, null
    // and a number too large give 0.
    const Case cases[] = {{Value("1.9"), 19},   {Value("2.0"), 20},   {Value("1.25"), 13},   {Value("2.1.3"), 21},
                          {Value("1.10"), 11},  {Value("10"), 100},   {Value(" 3.04a"), 30}, {Value("unknown"), 0},
                          {Value(""), 0},       {Value(2.1), 21},     {Value(3), 30},        {Value(1.25), 13},
                          {Value(-0.25), -3},   {Value(true), 0},     {Value(), 0},          {Value("1e40"), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ConfigController::versionValue(c.version), c.value) << toJson(c.version);
    // The unrounded number, which the rating message compares; the update checks use the rounded
    // form.
    EXPECT_FLOAT_EQ(ConfigController::versionNumber(Value("2.1.3")), 2.1f);
    EXPECT_FLOAT_EQ(ConfigController::versionNumber(Value("1.10")), 1.1f);
}

TEST_F(ConfigControllerTest, TheUpdateAlertFollowsTheVersionsAndTheSwitch) {
    struct Case {
        const char* what;
        const char* app;
        const char* hard;
        const char* soft;
        bool disabled;
        const char* disableButton;
        std::optional<bool> required;  // none: no alert
        size_t buttons;
    };
    // Hard is looked at before soft: in the first row both versions exceed 1.9 and the required
    // alert wins. The player's switch silences the recommended alert only. Equal rounded values
    // ask nothing, so an application at 2.1 is not told about 2.1.4.
    const Case cases[] = {
        {"required, switched off", "1.9", "2.0", "2.0", true, "Never", true, 3},
        {"recommended", "1.9", "1.0", "2.0", false, "Never", false, 3},
        {"recommended, switched off", "1.9", "1.0", "2.0", true, "Never", std::nullopt, 0},
        {"no disable button", "1.9", "1.0", "2.0", false, "", false, 2},
        {"1.10 reads as 1.1, below 1.9", "1.10", "1.9", "1.9", false, "Never", true, 3},
        {"1.25 rounds to 13, as 1.3 does", "1.25", "1.3", "1.3", false, "Never", std::nullopt, 0},
        {"1.24 rounds to 12, below 1.3", "1.24", "1.3", "1.3", false, "Never", true, 3},
        {"2.1.3 reads as 2.1", "2.1", "2.1.3", "2.1.4", false, "Never", std::nullopt, 0},
        {"up to date", "2.0", "2", "2.0.0", false, "Never", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The presenter appends, so alerts of the previous row have to go first.
        alerts.clear();
        device->setAppVersion(c.app);
        record().setUpdateAlertDisabled(c.disabled);
        receive(std::string(R"({"Versioning": {"HardUpdate": {"version": ")") + c.hard +
                R"(", "title": "Hard", "message": "Must", "buttonCancel": "No", "buttonUpdate": "Go",
                "buttonDisableAlert": ")" + c.disableButton + R"("}, "SoftUpdate": {"version": ")" + c.soft +
                R"(", "title": "Soft", "message": "May", "buttonCancel": "No", "buttonUpdate": "Go",
                "buttonDisableAlert": ")" + c.disableButton + R"("}}})");
        controller.showUpdateAlert();
        // Availability does not depend on the player's switch: the first row has alerts turned off
        // and still reports a hard update.
        EXPECT_EQ(controller.isMultiplayerHardUpdateAvailable(), c.required == std::optional<bool>(true));
        if (!c.required) {
            EXPECT_TRUE(alerts.empty());
            continue;
        }
        // Stops here if no alert came, since the lines below index the first one.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].required, *c.required);
        EXPECT_EQ(alerts[0].title, *c.required ? "Hard" : "Soft");
        EXPECT_EQ(alerts[0].buttons.size(), c.buttons);
        // Index 0 cancels, 1 updates and 2, where present, turns alerts off;
        // alertViewClickedButtonAtIndex() uses the same order.
        EXPECT_EQ(alerts[0].buttons[1], "Go");
    }
}

TEST_F(ConfigControllerTest, TheUpdateButtonOpensOnlySafeStoreLinksAndTheThirdSwitchesAlertsOff) {
    struct Case {
        const char* what;
        bool paid;
        const char* system;
        const char* link;  // the link the answer must open; null: none
    };
    // The edition and the system version pick one of four links: below 7 the IOS6 pair is used.
    // The two paid links have schemes that are not opened here.
    const Case cases[] = {
        {"free", false, "7.1", "https://store.example/free"},
        {"paid", true, "7.1", nullptr},  // the phone's store scheme opens nothing here
        {"free before 7", false, "6.1", "http://store.example/free6"},
        {"paid before 7", true, "6.1", nullptr},  // no address at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case keeps links opened earlier out of the comparison; it must
        // also be registered with the platform, which still holds the old one.
        links = std::make_shared<RecordedLinks>();
        Platform::shared().links = links;
        Settings::shared().set("app.bundleIdentifier", c.paid ? "com.example.paid" : "com.example.free");
        device->setSystemVersion(c.system);
        receive(R"doc({"Versioning": {"HardUpdate": {"version": "9"}, "linkFree": "https://store.example/free",
                    "linkPaid": "itms-apps://store.example/paid", "linkFreeIOS6": "http://store.example/free6",
                    "linkPaidIOS6": "javascript:alert(1)"}})doc");
        // Fetched once and then clicked twice, first on cancel and then on update. Version 9
        // against 1.9 makes sure there is an alert.
        const auto alert = controller.updateAlert();
        ASSERT_TRUE(alert);
        controller.alertViewClickedButtonAtIndex(*alert, 0);
        EXPECT_TRUE(links->opened().empty());
        // Capturing starts after the cancel click, so the one error expected for a refused link
        // comes from the update button.
        test::LogCapture errors;
        controller.alertViewClickedButtonAtIndex(*alert, 1);
        EXPECT_EQ(links->opened(), c.link ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        EXPECT_EQ(errors.lines().size(), c.link ? 0u : 1u);
    }
    receive(R"({"Versioning": {"SoftUpdate": {"version": "9", "buttonDisableAlert": "Never"}}})");
    controller.alertViewClickedButtonAtIndex(*controller.updateAlert(), 2);
    EXPECT_TRUE(relaunch().updateAlertDisabled());
    // The choice takes effect at once: the same document, still held, no longer yields an alert.
    // That holds for the recommended update used here; a required one would still be shown.
    EXPECT_FALSE(controller.updateAlert());
}

TEST_F(ConfigControllerTest, TheRatingMessageDependsOnTheSpecialRatingVersion) {
    // Before a document arrives the built-in text is the answer.
    EXPECT_EQ(controller.ratingMessage(), ConfigController::kBuiltInRatingMessage);
    struct Case {
        const char* special;
        bool builtIn;
    };
    // The application is 1.9; the versions compare as plain floats ("1.10" is 1.1).
    const Case cases[] = {{"\"2.0\"", false}, {"1.9", true},   {"\"1.9\"", true},    {"\"1.10\"", true},
                          {"1.5", true},       {"null", true},  {"\"1.95\"", false}, {"\"1.9.5\"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.special);
        // A value that matches neither outcome, so each row has to write the message itself.
        record().setRatingAlertMessage("before");
        // The version is pasted in as raw JSON, which is why the table has quoted texts, a bare
        // number and null.
        receive(std::string(R"({"Rating": {"message": "From the document", "specialRatingVersion": )") + c.special +
                "}}");
        // The flag is set when the application has reached the special version, and then the
        // built-in text replaces the document's. "1.95" is above 1.9, so the document's text
        // stands; "1.9.5" reads as 1.9 and is reached. With null there is nothing to reach, which
        // counts the same.
        EXPECT_EQ(record().shouldShowSpecialRatingMessage(), c.builtIn);
        EXPECT_EQ(record().ratingAlertMessage(), c.builtIn ? ConfigController::kBuiltInRatingMessage : "From the document");
        EXPECT_EQ(controller.ratingMessage(), record().ratingAlertMessage());
    }
    // A rating link that is no https or store address is refused; the one stored stays.
    const std::string link = record().ratingAlertLinkFree();
    test::LogCapture errors;
    receive(R"({"Rating": {"linkFree": "file:///etc/passwd", "linkPaied": "https://ok.example/p"}})");
    EXPECT_EQ(record().ratingAlertLinkFree(), link);
    // A refused link does not end the copying, unlike a member of the wrong kind: the next link of
    // the same section is stored.
    EXPECT_EQ(record().ratingAlertLinkPaied(), "https://ok.example/p");
    EXPECT_EQ(errors.lines().size(), 1u);
}

TEST_F(ConfigControllerTest, EachEditionReadsItsOwnFolder) {
    Settings::shared().set("publisher.freeBaseUrl", "https://files.example/free");
    Settings::shared().set("publisher.paidBaseUrl", "https://files.example/paid/");
    // The first base has no slash at the end and the second has one, and the result contains
    // exactly one slash in both cases.
    EXPECT_EQ(ConfigController::documentLocation(), "https://files.example/free/config/config.json");
    EXPECT_EQ(ABTestManagerSniper::documentLocation(), "https://files.example/free/config/ab.json");
    usePaidEdition();
    EXPECT_EQ(ConfigController::documentLocation(), "https://files.example/paid/config/config.json");
    // The A/B document stays in the free folder even for the paid edition; only the configuration
    // document moves.
    EXPECT_EQ(ABTestManagerSniper::documentLocation(), "https://files.example/free/config/ab.json");
    Settings::shared().set("publisher.paidBaseUrl", "");
    EXPECT_EQ(ConfigController::documentLocation(), "");
}

}  // namespace
}  // namespace qm
