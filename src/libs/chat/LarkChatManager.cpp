#include "libs/chat/LarkChatManager.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "libs/chat/ContactListDelegate.h"
#include "libs/chat/LarkChatDatabase.h"
#include "libs/chat/LarkChatStream.h"
#include "libs/chat/MessageDelegate.h"

namespace qm {
namespace {

constexpr const char* kSystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr int kDefaultPort = 5222;

std::unique_ptr<LarkChatManager>& shared() {
    static std::unique_ptr<LarkChatManager> instance;
    return instance;
}

template <class Delegate>
void addOnce(std::vector<Delegate*>& list, Delegate* delegate) {
    if (delegate && std::find(list.begin(), list.end(), delegate) == list.end()) list.push_back(delegate);
}

template <class Delegate>
void removeFrom(std::vector<Delegate*>& list, Delegate* delegate) {
    list.erase(std::remove(list.begin(), list.end(), delegate), list.end());
}

}  // namespace

LarkChatManager& LarkChatManager::sharedInstance() {
    auto& instance = shared();
    if (!instance) instance = std::make_unique<LarkChatManager>();
    return *instance;
}

void LarkChatManager::resetSharedInstance() { shared().reset(); }

LarkChatManager::LarkChatManager() : stream_(std::make_unique<LarkChatStream>()) {}

LarkChatManager::~LarkChatManager() {
    if (reconnectTimer_) RunLoop::main().cancel(reconnectTimer_);
}

std::string LarkChatManager::loginPrefix() const { return appToken_ + "_"; }

std::string LarkChatManager::jabberURL() const { return Settings::shared().getString("chat.host"); }

std::string LarkChatManager::formatLogin(const std::string& rawId) const {
    return loginPrefix() + rawId + "@" + jabberURL();
}

std::string LarkChatManager::rawIdFromLogin(const std::string& login) const {
    std::string local = login.substr(0, login.find('@'));
    size_t prefix = loginPrefix().size();
    return local.size() > prefix ? local.substr(prefix) : std::string();
}

bool LarkChatManager::isValidUser(const std::string& address) const {
    std::string prefix = loginPrefix();
    return address.compare(0, prefix.size(), prefix) == 0;
}

// The accounts on the chat server were made with this exact text (the login
// address formatted twice), so it must stay as it is.
std::string LarkChatManager::generatePassword(const std::string& address) const {
    std::string text = Settings::shared().getString("chat.passwordSalt") + formatLogin(address);
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    char pair[3];
    for (unsigned char byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

bool LarkChatManager::connectWithIDAndNickname(const std::string& rawId, const std::string& nickname) {
    auto error = startLogin(rawId, nickname);
    if (error) QM_LOG_ERROR("%s", error->domain.c_str());
    return !error;
}

void LarkChatManager::connectWithIDAndNicknameWithCompletionHandler(const std::string& rawId,
                                                                    const std::string& nickname,
                                                                    ConnectionHandler handler) {
    bool wasOnline = isConnected() && rawId == rawId_;
    auto error = startLogin(rawId, nickname);
    if (!handler) return;
    if (error || wasOnline) {
        handler(error);
        return;
    }
    connectionObservers_.push_back(std::move(handler));
}

std::optional<LarkChatError> LarkChatManager::startLogin(const std::string& rawId, const std::string& nickname) {
    if (appToken_.empty()) return LarkChatError{"LarkChat: appToken must be set before connecting!"};
    if (rawId.empty() || nickname.empty())
        return LarkChatError{"LarkChat: ID, nick and password must be set before connecting!"};
    if (jabberURL().empty()) {
        Log::once("LarkChat.noHost", LogLevel::Warning, "LarkChat: no chat host is set (chat.host); staying offline");
        return LarkChatError{"LarkChat: Error connecting: no chat host"};
    }
    if (!isDisconnected()) {
        if (rawId == rawId_) return std::nullopt;
        QM_LOG_INFO("LarkChat: logging out to log in under another id");
        disconnect();
    }
    rawId_ = rawId;
    nickname_ = nickname;
    jid_ = formatLogin(rawId);
    password_ = generatePassword(jid_);
    phase_ = Phase::Connecting;
    reconnectDelay_ = kFirstReconnectDelay;
    openStream();
    return std::nullopt;
}

void LarkChatManager::openStream() {
    const Settings& settings = Settings::shared();
    LarkChatLogin login;
    login.host = jabberURL();
    login.port = int(settings.getInt("chat.port", kDefaultPort));
    login.caFile = settings.getString("chat.caFile");
    if (login.caFile.empty()) login.caFile = kSystemCaBundle;
    login.localPart = loginPrefix() + rawId_;
    login.password = password_;
    stream_->open(std::move(login), [this](LarkChatStreamEvent event, const std::string& detail) {
        handleStreamEvent(int(event), detail);
    });
}

void LarkChatManager::handleStreamEvent(int code, const std::string& detail) {
    switch (LarkChatStreamEvent(code)) {
        case LarkChatStreamEvent::Registering: QM_LOG_INFO("LarkChat: Registering new user"); break;
        case LarkChatStreamEvent::Online:
            phase_ = Phase::Online;
            myJID_ = detail;
            reconnectDelay_ = kFirstReconnectDelay;
            if (!LarkChatDatabase::sharedInstance().getBoolSettingForUserAndKey(rawId_, "profile_created"))
                createProfileNode();
            goOnline();
            answerConnectionObservers(std::nullopt);
            break;
        case LarkChatStreamEvent::RegistrationRefused:
            QM_LOG_ERROR("LarkChat: Could not register, %s", detail.c_str());
            failLogin();
            break;
        case LarkChatStreamEvent::LoginRefused:
            QM_LOG_ERROR("LarkChat: the server refused the login of the account just registered");
            failLogin();
            break;
        case LarkChatStreamEvent::InsecureServer:
            QM_LOG_ERROR("LarkChat: not logging in, %s", detail.c_str());
            failLogin();
            break;
        case LarkChatStreamEvent::Unreachable:
        case LarkChatStreamEvent::Dropped: scheduleReconnect(detail); break;
    }
}

void LarkChatManager::scheduleReconnect(const std::string& reason) {
    phase_ = Phase::Connecting;
    myJID_.clear();
    if (reconnectTimer_) return;
    double delay = reconnectDelay_;
    reconnectDelay_ = std::min(delay * 2, kLongestReconnectDelay);
    QM_LOG_WARN("LarkChat: connection lost (%s); trying again in %.0f s", reason.c_str(), delay);
    reconnectTimer_ = RunLoop::main().after(delay, [this] {
        reconnectTimer_ = 0;
        if (phase_ == Phase::Connecting && !rawId_.empty()) openStream();
    });
}

// A login that cannot succeed by trying again: nothing stays half-connected,
// and the next connect call starts afresh.
void LarkChatManager::failLogin() {
    endSession();
    failedToConnect();
    answerConnectionObservers(LarkChatError{"LarkChat: login failed"});
}

void LarkChatManager::endSession() {
    stream_->close();
    if (reconnectTimer_) RunLoop::main().cancel(reconnectTimer_);
    reconnectTimer_ = 0;
    phase_ = Phase::Disconnected;
    rawId_.clear();
    jid_.clear();
    password_.clear();
    myJID_.clear();
}

void LarkChatManager::answerConnectionObservers(const std::optional<LarkChatError>& error) {
    auto observers = std::move(connectionObservers_);
    connectionObservers_.clear();
    for (auto& handler : observers) handler(error);
}

// The profile node is published by the roster and profile side of the client,
// which sets "profile_created" once it exists; the login only asks for it.
void LarkChatManager::createProfileNode() {}

void LarkChatManager::goOnline() {
    for (ContactListDelegate* d : std::vector(contactsDelegates_)) d->willGoOnline();
    QM_LOG_INFO("LarkChat: Status is online");
    NotificationCenter::defaultCenter().post("LoginSuccessNotification", this);
    sendElement("<presence/>");
    NotificationCenter::defaultCenter().post("BuddyListUpdateNotification");
}

void LarkChatManager::goOffline() {
    QM_LOG_INFO("LarkChat: Status is offline");
    sendElement("<presence type='unavailable'/>");
}

void LarkChatManager::disconnect() {
    for (ContactListDelegate* d : std::vector(contactsDelegates_)) d->willGoOffline();
    NotificationCenter::defaultCenter().post("WillGoOfflineNotification", this);
    goOffline();
    endSession();
    answerConnectionObservers(LarkChatError{"LarkChat: disconnected before the login finished"});
}

void LarkChatManager::failedToConnect() { NotificationCenter::defaultCenter().post("LoginFailedNotification", this); }

void LarkChatManager::addMessageDelegate(MessageDelegate* delegate) { addOnce(messageDelegates_, delegate); }
void LarkChatManager::removeMessageDelegate(MessageDelegate* delegate) { removeFrom(messageDelegates_, delegate); }
void LarkChatManager::addContactsDelegate(ContactListDelegate* delegate) { addOnce(contactsDelegates_, delegate); }
void LarkChatManager::removeContactsDelegate(ContactListDelegate* delegate) {
    removeFrom(contactsDelegates_, delegate);
}

void LarkChatManager::sendElement(std::string xml) { stream_->sendElement(std::move(xml)); }

}  // namespace qm
