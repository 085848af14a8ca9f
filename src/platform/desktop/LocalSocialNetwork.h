#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/ScriptedSocialNetwork.h"

namespace qm {

// The desktop's social network: the player's account and friends come from a
// local profile file (the "social.profileFile" setting), and the player is logged
// out until a login succeeds. The login interface is a question put by a prompt
// the game wires to a dialog, settled by the "social.loginPolicy" setting ("ask",
// "approve" or "decline"); a login keeps its token in the secure store. Graph
// requests are answered from the file: the current user, the friends queries,
// user look-ups, one user's fields, the app requests and their deletion; anything
// else is an "unsupported request". Dialogs are put to the player by a presenter
// with the message, the recipients, Send and Cancel.
class LocalSocialNetwork : public ScriptedSocialNetwork {
public:
    enum class Policy { Ask, Approve, Decline };

    struct Friend {
        std::string id;
        std::string name;
        bool installed = false;     // has the game
        bool frictionless = false;  // takes requests without a dialog
    };
    struct AppRequest {
        std::string id;
        std::string fromId;
        std::string message;
        std::string data;
    };
    struct Profile {
        std::string id;
        std::string name;
        std::vector<Friend> friends;
        std::vector<AppRequest> requests;
        const Friend* friendWithId(const std::string& id) const;
    };

    // Asks whether to log in as the account; answer(true) logs in. May answer later.
    using LoginPrompt = std::function<void(const std::string& accountName, std::function<void(bool)> answer)>;
    // Shows a dialog with its recipients' names; answer(true) sends it. May answer later.
    using DialogPresenter = std::function<void(const SocialDialog& dialog, const std::vector<std::string>& recipientNames,
                                               std::function<void(bool send)> answer)>;

    LocalSocialNetwork(std::filesystem::path profileFile, Policy policy, std::shared_ptr<SecureStore> secureStore,
                       std::string appId, std::string graphHost);
    // The network the settings describe, with the platform's secure store.
    static std::shared_ptr<LocalSocialNetwork> createDefault(std::shared_ptr<SecureStore> secureStore);
    // "social.profileFile": an absolute path, or one below Application Support,
    // else the shipped one of that name among the resources.
    static std::filesystem::path profileFileFromSettings();
    static Policy policyFromSettings();  // unknown values are logged and read as "ask"
    // The account a profile file holds, or why it cannot be used. Friends without a
    // decimal id or a name are left out (and logged).
    static std::optional<Profile> readProfile(const std::filesystem::path& path, std::string* error);

    void setPolicy(Policy policy) { policy_ = policy; }
    Policy policy() const { return policy_; }
    void setLoginPrompt(LoginPrompt prompt) { prompt_ = std::move(prompt); }
    void setDialogPresenter(DialogPresenter presenter) { presenter_ = std::move(presenter); }
    const std::optional<Profile>& profile() const { return profile_; }

protected:
    void chooseLogin(std::function<void(std::optional<SocialError>)> answer) override;
    std::optional<SocialError> checkStoredLogin() override;
    GraphAnswer answerGraph(const GraphCall& call) override;
    void answerDialog(const SocialDialog& dialog, std::function<void(DialogOutcome)> answer) override;
    std::set<std::string> frictionlessRecipients() override;

private:
    std::optional<SocialError> loadProfile();
    GraphAnswer answerQuery(const std::string& query) const;
    Value userFields(const std::string& id, const std::string& fields) const;

    std::filesystem::path file_;
    Policy policy_;
    std::string graphHost_;
    LoginPrompt prompt_;
    DialogPresenter presenter_;
    std::optional<Profile> profile_;
};

}  // namespace qm
