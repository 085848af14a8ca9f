/*
 * Keeps the login token as one small JSON document per application id in the secure store, and
 * holds the set of friends known to need no confirmation. A stored text passes from the store
 * through the JSON parser into a token, and any failure on the way counts as having no login. The
 * friends' set is guarded by a mutex of its own.
 */
#include "platform/SocialNetwork.h"

#include "core/Json.h"
#include "core/Log.h"
#include "platform/SecureStore.h"

namespace qm {

SocialTokenStorage::SocialTokenStorage(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {}

std::optional<SocialToken> SocialTokenStorage::load(const std::string& appId) const {
    if (!store_) return std::nullopt;
    std::optional<std::string> text = store_->get(kService, appId);
    if (!text) return std::nullopt;
    std::optional<Value> document = parseJson(*text);
    // The token text is the one field a login cannot do without, so a document lacking it is
    // refused whole; a permission that is no string is just dropped.
    if (!document || !(*document)["token"].isString() || (*document)["token"].text().empty()) {
        QM_LOG_ERROR("social: the stored login token cannot be read; the player logs in again");
        return std::nullopt;
    }
    SocialToken token;
    token.token = (*document)["token"].text();
    token.expirationDate = (*document)["expirationDate"].asDouble();
    token.refreshDate = (*document)["refreshDate"].asDouble();
    for (const Value& p : (*document)["permissions"].asArray())
        if (p.isString()) token.permissions.push_back(p.text());
    return token;
}

bool SocialTokenStorage::save(const std::string& appId, const SocialToken& token) {
    if (!store_) {
        // Saving may be tried after each login, so the warning carries a key and is logged once.
        Log::once("social.noSecureStore", LogLevel::Warning, "social: no secure store; the login is not kept");
        return false;
    }
    Value document = Value::dictionary();
    document.set("token", token.token);
    document.set("expirationDate", token.expirationDate);
    document.set("refreshDate", token.refreshDate);
    Value permissions = Value::array();
    for (const std::string& p : token.permissions) permissions.push(p);
    document.set("permissions", permissions);
    return store_->set(kService, appId, toJson(document));
}

void SocialTokenStorage::clear(const std::string& appId) {
    if (store_) store_->remove(kService, appId);
}

bool SocialFrictionlessCache::isFrictionlessRecipient(const std::string& id) const {
    std::lock_guard lock(mutex_);
    return ids_.count(id) > 0;
}

bool SocialFrictionlessCache::areFrictionlessRecipients(const std::vector<std::string>& ids) const {
    std::lock_guard lock(mutex_);
    // Without this line the loop would find no stranger in an empty list and answer true.
    if (ids.empty()) return false;
    for (const std::string& id : ids)
        if (!ids_.count(id)) return false;
    return true;
}

void SocialFrictionlessCache::setRecipients(std::set<std::string> ids) {
    std::lock_guard lock(mutex_);
    ids_ = std::move(ids);
    // Set under the same lock as the ids, so a reader who sees true also finds them. An empty set
    // counts as fetched too.
    prefetched_ = true;
}

bool SocialFrictionlessCache::prefetched() const {
    std::lock_guard lock(mutex_);
    return prefetched_;
}

}  // namespace qm
