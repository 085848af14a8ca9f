#include "platform/headless/ScriptedSocialNetwork.h"

#include <cstdio>
#include <random>
#include <sstream>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/RunLoop.h"

namespace qm {
namespace {

std::string percentEscaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string newTokenText() {
    std::random_device entropy;
    char text[40];
    std::snprintf(text, sizeof text, "qm%08x%08x%08x", entropy(), entropy(), entropy());
    return text;
}

}  // namespace

ScriptedSocialNetwork::ScriptedSocialNetwork(std::shared_ptr<SecureStore> secureStore, std::string appId)
    : tokens_(std::move(secureStore)), appId_(std::move(appId)) {
    createActiveSession(appId_, {}, "");
}

ScriptedSocialNetwork::~ScriptedSocialNetwork() { *alive_ = false; }

void ScriptedSocialNetwork::later(std::function<void()> task) {
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([alive, task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void ScriptedSocialNetwork::createActiveSession(const std::string& appId, const std::vector<std::string>&,
                                                const std::string& urlSchemeSuffix) {
    if (!appId.empty()) appId_ = appId;
    suffix_ = urlSchemeSuffix;
    ++session_;
    handler_ = nullptr;
    std::optional<SocialToken> token = tokens_.load(appId_);
    const bool usable = token && token->expirationDate > Clock::shared().now();
    if (token && !usable) tokens_.clear(appId_);
    state_ = usable ? SocialSessionCreatedTokenLoaded : SocialSessionCreated;
}

void ScriptedSocialNetwork::openActiveSession(const std::vector<std::string>& permissions, bool allowLoginUI,
                                              StateHandler handler) {
    ++openCalls_;
    if (state_ == SocialSessionClosed || state_ == SocialSessionClosedLoginFailed) createActiveSession(appId_, {}, suffix_);
    if (isOpen()) {
        later([handler, state = state_.load()] {
            if (handler) handler(state, std::nullopt);
        });
        return;
    }
    if (state_ == SocialSessionCreatedOpening) {
        handler_ = std::move(handler);  // the login under way answers the newest caller
        return;
    }
    const int session = session_;
    if (state_ == SocialSessionCreatedTokenLoaded) {
        state_ = SocialSessionCreatedOpening;
        handler_ = std::move(handler);
        later([this, session] {
            if (session != session_) return;
            std::optional<SocialError> error = checkStoredLogin();
            if (error) tokens_.clear(appId_);
            changeState(error ? SocialSessionClosedLoginFailed : SocialSessionOpen, error);
        });
        return;
    }
    if (!allowLoginUI) return;  // nothing to open with and nobody to ask: no answer
    state_ = SocialSessionCreatedOpening;
    handler_ = std::move(handler);
    ++loginPrompts_;
    chooseLogin([this, session, permissions, alive = std::weak_ptr<bool>(alive_)](std::optional<SocialError> error) {
        if (!alive.lock()) return;
        later([this, session, permissions, error] {
            if (session == session_) finishLogin(error, permissions);
        });
    });
}

void ScriptedSocialNetwork::finishLogin(const std::optional<SocialError>& error, std::vector<std::string> permissions) {
    if (!error) {
        SocialToken token;
        token.token = newTokenText();
        token.refreshDate = Clock::shared().now();
        token.expirationDate = token.refreshDate + kTokenLifetime;
        token.permissions = std::move(permissions);
        tokens_.save(appId_, token);
    }
    changeState(error ? SocialSessionClosedLoginFailed : SocialSessionOpen, error);
}

void ScriptedSocialNetwork::changeState(int state, const std::optional<SocialError>& error) {
    state_ = state;
    StateHandler handler = handler_;
    if (state == SocialSessionClosed || state == SocialSessionClosedLoginFailed) handler_ = nullptr;
    if (handler) handler(state, error);
}

void ScriptedSocialNetwork::closeActiveSession(bool clearToken) {
    if (clearToken) tokens_.clear(appId_);
    if (state_ == SocialSessionClosed || state_ == SocialSessionClosedLoginFailed) return;
    state_ = SocialSessionClosed;
    ++session_;  // a login still under way ends here
    StateHandler handler = std::move(handler_);
    handler_ = nullptr;
    if (handler)
        later([handler] { handler(SocialSessionClosed, std::nullopt); });
}

bool ScriptedSocialNetwork::handleOpenURL(const std::string& url) {
    return url.rfind("fb" + appId_ + suffix_ + "://", 0) == 0;
}

void ScriptedSocialNetwork::chooseLogin(std::function<void(std::optional<SocialError>)> answer) {
    if (loginApproved_)
        answer(std::nullopt);
    else
        answer(SocialError{"The player did not log in", 2});
}

ScriptedSocialNetwork::GraphAnswer ScriptedSocialNetwork::answerGraph(const GraphCall& call) {
    if (responder_) return responder_(call);
    return {std::nullopt, SocialError{"unsupported request: " + call.method + " " + call.path, 100}};
}

void ScriptedSocialNetwork::startGraphRequest(const std::string& method, const std::string& path,
                                              const GraphParameters& parameters, GraphHandler handler) {
    GraphCall call{method, path, parameters};
    graphCalls_.push_back(call);
    if (!isOpen()) {
        later([handler] {
            if (handler) handler(std::nullopt, SocialError{"The session is not open", 190});
        });
        return;
    }
    later([this, call, handler] {
        GraphAnswer answer = answerGraph(call);
        if (handler) handler(answer.error ? std::nullopt : answer.result, answer.error);
    });
}

void ScriptedSocialNetwork::prefetchFrictionlessRecipients(std::shared_ptr<SocialFrictionlessCache> cache) {
    if (!cache) return;
    later([this, cache] {
        if (isOpen()) cache->setRecipients(frictionlessRecipients());
    });
}

void ScriptedSocialNetwork::answerDialog(const SocialDialog&, std::function<void(DialogOutcome)> answer) {
    answer(dialogOutcome_.value_or(DialogOutcome{}));
}

void ScriptedSocialNetwork::presentDialog(const SocialDialog& dialog, DialogHandler handler) {
    dialogs_.push_back(dialog);
    if (!isOpen()) {
        later([handler] {
            if (handler) handler(SocialDialogResult::NotCompleted, "", SocialError{"The session is not open", 190});
        });
        return;
    }
    const int serial = ++dialogSerial_;
    answerDialog(dialog, [this, dialog, serial, handler, alive = std::weak_ptr<bool>(alive_)](DialogOutcome outcome) {
        if (!alive.lock()) return;
        if (outcome.url.empty() && outcome.result == SocialDialogResult::Completed && !outcome.error)
            outcome.url = sentResultUrl(dialog, outcome.recipients, serial);
        later([handler, outcome] {
            if (handler) handler(outcome.result, outcome.url, outcome.error);
        });
    });
}

std::vector<std::string> ScriptedSocialNetwork::splitIds(const std::string& list) {
    std::vector<std::string> ids;
    std::stringstream in(list);
    std::string id;
    while (std::getline(in, id, ','))
        if (!id.empty()) ids.push_back(id);
    return ids;
}

std::string ScriptedSocialNetwork::sentResultUrl(const SocialDialog& dialog, std::vector<std::string> recipients,
                                                 int serial) {
    const std::string id = std::to_string(1000000000000000LL + serial);
    auto to = dialog.parameters.find("to");
    if (dialog.kind == SocialDialog::Kind::Feed)
        return std::string(kResultUrlBase) + "?post_id=" +
               percentEscaped((to != dialog.parameters.end() ? to->second : std::string("me")) + "_" + id);
    std::string url = std::string(kResultUrlBase) + "?request=" + id;
    if (recipients.empty() && to != dialog.parameters.end()) recipients = splitIds(to->second);
    for (size_t i = 0; i < recipients.size(); ++i) {
        const std::string key = "to[" + std::to_string(i) + "]";
        url.append("&").append(percentEscaped(key)).append("=").append(percentEscaped(recipients[i]));
    }
    return url;
}

}  // namespace qm
