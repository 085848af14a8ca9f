#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/Value.h"
#include "libs/http/AsyncronousConnectionDelegate.h"

namespace qm {

// The test keys the game asks for. Group 0 is always the plain behaviour.
inline constexpr const char* kABTest_NoSoftCurrencyMode = "kABTest_NoSoftCurrencyMode";
inline constexpr const char* kABTest_unlockHolidaysLater = "kABTest_unlockHolidaysLater";
inline constexpr const char* kABTest_returnRateTest = "kABTest_returnRateTest";
inline constexpr const char* kABTest_rocketWeapon = "kABTest_rocketWeapon";
inline constexpr const char* kABTest_delayAchievements = "kABTest_delayAchievements";
inline constexpr const char* kABTest_unlockChapters = "kABTest_unlockChapters";
inline constexpr const char* kABTest_fastTrack = "kABTest_fastTrack";
inline constexpr const char* kABTest_easierLevels = "kABTest_easierLevels";
inline constexpr const char* kABTest_specialRatingPopup = "kABTest_specialRatingPopup";
inline constexpr const char* kABTest_PriceMultiplier = "kABTest_PriceMultiplier";
inline constexpr const char* kABTest_timesToShowTutorial = "kABTest_timesToShowTutorial";
inline constexpr const char* kABTEST_interstitials = "kABTEST_interstitials";
inline constexpr const char* kABTest_sniperADsWorld = "kABTest_sniperADsWorld";
inline constexpr const char* kABTest_sniperBanners = "kABTest_sniperBanners";
inline constexpr const char* kABTest_sniperADsCompleted = "kABTest_sniperADsCompleted";
inline constexpr const char* kABTest_sniperADsFailed = "kABTest_sniperADsFailed";
inline constexpr const char* kABTest_sniperFacebookChat = "kABTest_sniperFacebookChat";
inline constexpr const char* kABTest_snipergiveweapon = "kABTest_snipergiveweapon";
inline constexpr const char* kABTest_sniperMultiplayer = "kABTest_sniperMultiplayer";

// The player's groups in the publisher's experiments. The experiment document
// "config/ab.json" is polled at most hourly with the entity tag of the last one;
// groups are drawn by percentage, kept in "abtest.plist" in Documents with the
// test version they were drawn at, and each draw is reported to analytics.
// Main thread only.
class ABTestManagerSniper : public AsyncronousConnectionDelegate {
public:
    static constexpr const char* kFileName = "abtest.plist";
    static constexpr const char* kDocumentPath = "config/ab.json";
    static constexpr double kPollInterval = 3600;
    static constexpr int32_t kMinRetryDelay = 2;
    static constexpr int32_t kMaxRetryDelay = 600;

    // Created on first use, then loaded from the file, then polled.
    static ABTestManagerSniper& sharedABTestManager();
    // Tests: drops the manager and the poll's process-wide state (last request, retry delay).
    static void resetShared();

    ~ABTestManagerSniper() override;
    ABTestManagerSniper(const ABTestManagerSniper&) = delete;
    ABTestManagerSniper& operator=(const ABTestManagerSniper&) = delete;

    void setNewUserOfApp(bool newUserOfApp) { newUserOfApp_ = newUserOfApp; }
    bool newUserOfApp() const { return newUserOfApp_; }

    // The group drawn for a test key; 0 (the plain behaviour) when the device has none.
    int getTestForTestKey(const std::string& key) const;
    // Tests of other parts of the game: puts the player into a group (not saved).
    void setTestForTestKey(const std::string& key, int group) { dictionaryOfTestsGroup_[key] = group; }

    // Reads the file (or starts empty), then polls.
    void load();
    // No groups, no versions, no entity tag; not saved.
    void reset();
    // Writes the file atomically; false (logged) when that failed.
    bool save() const;
    static std::filesystem::path filePath();
    // The experiment document's address; empty when no host is configured.
    static std::string documentLocation();

    // Run after a document was received and its groups saved: the application
    // applies them (interstitial spacing, the title's two-player button).
    static void setGroupsUpdatedHandler(std::function<void()> handler);

    // Asks for the document unless a request went out less than an hour ago.
    void updateInformationFromServer();
    // Decides one test's group.
    void processGroupForTestVersionResetTestPercentages(const std::string& key, int64_t version, bool reset,
                                                        const Value& percentages);
    // Uniform from 1 to n.
    static int32_t getARandomNumber(int32_t n);
    void sendEventToAnalyticsByKeyAndGroupAndVersion(const std::string& key, int group, int64_t version);
    void sendEventWithParametersVersion(const std::string& name, int64_t version);

    // The shared connection's answers.
    void dataReceived(const std::vector<uint8_t>& data) override;
    void eTagReceived(const std::string& eTag) override;
    void responseLocationReceived(const std::string& location) override;
    void noInformationReturned() override;

    const std::map<std::string, int>& dictionaryOfTestsGroup() const { return dictionaryOfTestsGroup_; }
    const std::map<std::string, int64_t>& currentTestVersion() const { return currentTestVersion_; }
    const std::optional<std::string>& eTagSaved() const { return eTagSaved_; }
    // The delay before the next retry of a failed poll, in seconds.
    static int32_t retryDelay();

private:
    ABTestManagerSniper() = default;
    static std::function<void()>& groupsUpdatedHandler();
    void draw(const std::string& key, int64_t version, const Value& percentages);
    void scheduleRetry();

    std::map<std::string, int> dictionaryOfTestsGroup_;
    std::map<std::string, int64_t> currentTestVersion_;
    bool newUserOfApp_ = false;
    std::optional<std::string> eTagSaved_;
    std::optional<std::string> pendingETag_;
    TimerId retryTimer_ = 0;
    bool asking_ = false;   // inside the call that hands the request to the connection
    bool refused_ = false;  // the connection answered "no" within that call
};

}  // namespace qm
