#include "libs/social/BRMFacebookSession.h"

#include <filesystem>

#include "core/FileUtil.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"

namespace qm {
namespace {

// Whether the player left the session open at the end of the last run.
constexpr const char* kSessionOpenKey = "BRMFacebookSessionOpen";

}  // namespace

BRMFacebookSession::BRMFacebookSession() {
    if (!UserDefaults::standard().boolForKey(kSessionOpenKey)) return;
    std::string error;
    profile_ = readProfile(profileFilePath(), &error);
    if (profile_) return;
    QM_LOG_ERROR("social: the profile %s cannot be used (%s); the player is logged out", profileFilePath().c_str(),
                 error.c_str());
    UserDefaults::standard().setBool(kSessionOpenKey, false);
}

std::string BRMFacebookSession::profileFilePath() {
    const std::string setting = Settings::shared().getString("social.profileFile");
    if (setting.empty()) return {};
    std::filesystem::path path(setting);
    if (path.is_relative()) path = Paths::shared().applicationSupport() / path;
    return path.string();
}

std::optional<BRMFacebookSession::Profile> BRMFacebookSession::readProfile(const std::string& path, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<Profile> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (path.empty()) return fail("no profile file is set (social.profileFile)");
    std::string why;
    auto text = readFile(path, &why);
    if (!text) return fail(why);
    auto document = parseJson(*text, &why);
    if (!document || !document->isDictionary()) return fail(document ? "not a JSON object" : "not JSON: " + why);
    const Value& id = (*document)["id"];
    if (!id.isString() || id.asString().empty()) return fail("no \"id\" text");
    Profile profile;
    profile.id = id.asString();
    profile.name = (*document)["name"].isString() ? (*document)["name"].asString() : std::string();
    if ((*document)["friends"].isArray()) {
        for (const Value& f : (*document)["friends"].asArray()) {
            if (!f.isDictionary() || !f["id"].isString()) continue;
            profile.friends.push_back({f["id"].asString(), f["name"].isString() ? f["name"].asString() : std::string()});
        }
    }
    return profile;
}

bool BRMFacebookSession::isSessionOpen() const { return profile_.has_value(); }

void BRMFacebookSession::openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
    bool allowLoginUI, const std::vector<std::string>&, const std::string& appId, const std::string&,
    OpenCompletion completion) {
    ++loginAttempts_;
    if (profile_ || !allowLoginUI) {
        const bool open = profile_.has_value();
        RunLoop::main().post([open, completion = std::move(completion)] {
            if (completion) completion(open);
        });
        return;
    }
    // The login "interface" is the profile file; the session opens when the answer comes.
    std::string error;
    std::optional<Profile> account = readProfile(profileFilePath(), &error);
    if (!account) QM_LOG_WARN("social: login failed: %s", error.c_str());
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive, account, appId, completion = std::move(completion)] {
        if (alive.expired()) return;  // the session went first
        if (account) {
            profile_ = account;
            QM_LOG_INFO("social: logged in as %s (application %s)", account->id.c_str(), appId.c_str());
            UserDefaults::standard().setBool(kSessionOpenKey, true);
            UserDefaults::standard().synchronize();
        }
        if (completion) completion(account.has_value());
    });
}

void BRMFacebookSession::closeSession() {
    profile_.reset();
    UserDefaults::standard().setBool(kSessionOpenKey, false);
    UserDefaults::standard().synchronize();
}

bool BRMFacebookSession::handleOpenURL(const std::string&) { return false; }

}  // namespace qm
