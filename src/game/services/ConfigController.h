#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "core/Value.h"
#include "libs/http/AsyncronousConnectionDelegate.h"

namespace qm {

// The game's configuration document "config/config.json" from the edition's
// folder on the publisher's static file host: its values go into the player
// record (rating texts and links, the multiplayer rating system, prices, the
// analytics window, lives, interstitials, Christmas, the chat room, the
// starter pack); the document itself answers whether an update is required or
// recommended and which rating message is used. Main thread only.
class ConfigController : public AsyncronousConnectionDelegate {
public:
    static constexpr const char* kDocumentPath = "config/config.json";
    static constexpr const char* kBuiltInRatingMessage = "Love Quiet Meridian? Rate it to support FREE updates";
    static constexpr float kInitialRetryDelay = 2.0f;
    static constexpr float kMaxRetryDelay = 180.0f;

    // The update alert as the player sees it; its answer comes back through
    // alertViewClickedButtonAtIndex (0 cancel, 1 update, 2 switch the alerts off).
    struct UpdateAlert {
        bool required = false;
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    using AlertPresenter = std::function<void(const UpdateAlert& alert)>;

    ConfigController() = default;
    ~ConfigController() override;
    ConfigController(const ConfigController&) = delete;
    ConfigController& operator=(const ConfigController&) = delete;

    // Where the alerts are shown (the screens set it); without it alerts are only
    // logged. Links open through the platform's link opener.
    static void setAlertPresenter(AlertPresenter presenter);
    // Tests: the retry delay back to its start.
    static void resetRetryDelay();
    static float retryDelay();

    // The edition's configuration document; empty when no host is configured.
    static std::string documentLocation();
    // Without a document the two-player checks wait; says once why when no host is set.
    static void explainMissingDocument();
    void requestDataFromServer();

    // The shared connection's answers.
    void dataReceived(const std::vector<uint8_t>& data) override;
    void eTagReceived(const std::string&) override {}
    void responseLocationReceived(const std::string&) override {}
    void noInformationReturned() override;

    // Copies the held document into the player record, section by section, each saved;
    // a section or member of the wrong kind stops it there.
    void processData();
    void processRatingAlertData();
    void processMultiplayerRatingSystemData();
    void processPriceData();
    void processUtilsData();
    void processLivesData();
    void processAds();
    void processNotifications();
    void processLarkChat();
    void processStartersPack();

    bool hasReceivedData() const { return configContent_.has_value(); }
    const std::optional<Value>& configContent() const { return configContent_; }
    bool isMultiplayerHardUpdateAvailable() const;
    bool isMultiplayerSoftUpdateAvailable() const;
    // The alert that showUpdateAlert would show now, if any.
    std::optional<UpdateAlert> updateAlert() const;
    void showUpdateAlert();
    void alertViewClickedButtonAtIndex(const UpdateAlert& alert, int buttonIndex);
    // The store address the update button opens (by edition and system version).
    std::string updateLink() const;

    std::string ratingMessage();
    // Also stored in the record: the built-in message applies (no document, or an
    // application version not below "specialRatingVersion", both read as floats).
    bool shouldShowSpecialMessage();

    // A version (a number or a numeric text) as a float: a text gives the number it starts
    // with ("2.1.3" gives 2.1), anything else 0. The rating message compares these.
    static float versionNumber(const Value& version);
    // What the update checks compare: ten times that, to the nearest whole, halves away
    // from zero: "1.9" gives 19, "1.25" gives 13, "2.1.3" gives 21 (so "1.10" is below "1.9").
    static int versionValue(const Value& version);

private:
    bool isUpdateAvailable(const char* kind) const;
    const Value& section(const char* name) const;

    std::optional<Value> configContent_;
    TimerId retryTimer_ = 0;
};

}  // namespace qm
