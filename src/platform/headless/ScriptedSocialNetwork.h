#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SocialNetwork.h"

namespace qm {

// A social network whose answers the test scripts: the login interface approves
// (or refuses) at once, graph requests go to a responder, dialogs end as set.
// Tokens are kept in the given secure store as the real client keeps them, and
// every answer arrives later on the main run loop. The desktop's profile-file
// network builds on it.
class ScriptedSocialNetwork : public SocialNetwork {
public:
    struct GraphCall {
        std::string method;
        std::string path;
        GraphParameters parameters;
    };
    struct GraphAnswer {
        std::optional<Value> result;
        std::optional<SocialError> error;
    };
    using GraphResponder = std::function<GraphAnswer(const GraphCall& call)>;
    struct DialogOutcome {
        SocialDialogResult result = SocialDialogResult::Completed;
        std::string url;  // empty: the success link of the sent dialog
        std::optional<SocialError> error;
        std::vector<std::string> recipients;  // of a sent request without a link; empty: its "to"
    };

    static constexpr const char* kResultUrlBase = "qmsocial://dialog/success";
    static constexpr double kTokenLifetime = 60 * 24 * 3600;

    explicit ScriptedSocialNetwork(std::shared_ptr<SecureStore> secureStore, std::string appId = "000000000000000");
    ~ScriptedSocialNetwork() override;

    void createActiveSession(const std::string& appId, const std::vector<std::string>& permissions,
                             const std::string& urlSchemeSuffix) override;
    int state() const override { return state_; }
    void openActiveSession(const std::vector<std::string>& permissions, bool allowLoginUI,
                           StateHandler handler) override;
    void closeActiveSession(bool clearToken) override;
    void handleDidBecomeActive() override { ++becameActive_; }
    bool handleOpenURL(const std::string& url) override;
    SocialTokenStorage& tokenStorage() override { return tokens_; }
    std::string applicationId() const override { return appId_; }
    void startGraphRequest(const std::string& method, const std::string& path, const GraphParameters& parameters,
                           GraphHandler handler) override;
    void prefetchFrictionlessRecipients(std::shared_ptr<SocialFrictionlessCache> cache) override;
    void presentDialog(const SocialDialog& dialog, DialogHandler handler) override;

    // The script.
    void setLoginApproved(bool approved) { loginApproved_ = approved; }
    void setGraphResponder(GraphResponder responder) { responder_ = std::move(responder); }
    void setDialogOutcome(std::optional<DialogOutcome> outcome) { dialogOutcome_ = std::move(outcome); }
    void setFrictionlessRecipients(std::set<std::string> ids) { frictionless_ = std::move(ids); }

    // What the game asked.
    const std::vector<GraphCall>& graphCalls() const { return graphCalls_; }
    const std::vector<SocialDialog>& dialogs() const { return dialogs_; }
    int loginPrompts() const { return loginPrompts_; }
    int openCalls() const { return openCalls_; }
    int becameActive() const { return becameActive_; }
    const std::string& urlSchemeSuffix() const { return suffix_; }

    // The link a sent dialog answers with: the request id and its recipients, or the post id.
    static std::string sentResultUrl(const SocialDialog& dialog, std::vector<std::string> recipients, int serial);
    // The ids of a comma-separated list.
    static std::vector<std::string> splitIds(const std::string& list);

protected:
    // Asks the player to log in; answer(none) logs in, answer(error) refuses.
    virtual void chooseLogin(std::function<void(std::optional<SocialError>)> answer);
    // Whether the stored token still stands for an account; none: it does.
    virtual std::optional<SocialError> checkStoredLogin() { return std::nullopt; }
    virtual GraphAnswer answerGraph(const GraphCall& call);
    virtual void answerDialog(const SocialDialog& dialog, std::function<void(DialogOutcome)> answer);
    virtual std::set<std::string> frictionlessRecipients() { return frictionless_; }
    // Runs the task later on the main run loop unless this network has gone.
    void later(std::function<void()> task);

private:
    void changeState(int state, const std::optional<SocialError>& error);
    void finishLogin(const std::optional<SocialError>& error, std::vector<std::string> permissions);

    SocialTokenStorage tokens_;
    std::string appId_;
    std::string suffix_;
    std::atomic<int> state_{SocialSessionCreated};  // read from the social module's queues too
    int session_ = 0;  // counts active sessions, so a late answer for an old one is dropped
    StateHandler handler_;
    bool loginApproved_ = true;
    GraphResponder responder_;
    std::optional<DialogOutcome> dialogOutcome_;
    std::set<std::string> frictionless_;
    std::vector<GraphCall> graphCalls_;
    std::vector<SocialDialog> dialogs_;
    int loginPrompts_ = 0;
    int openCalls_ = 0;
    int becameActive_ = 0;
    int dialogSerial_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
