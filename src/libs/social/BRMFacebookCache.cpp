#include "libs/social/BRMFacebookCache.h"

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Iso8601.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/SharedInstance.h"
#include "libs/sqlite/SqliteDatabaseQueue.h"
#include "platform/ImageCodec.h"

namespace qm {
namespace {

using Db = SqliteDatabaseQueue;

std::string nowText() { return Iso8601::format(Clock::shared().now()); }

std::optional<double> dateOf(const SqlValue& value) { return Iso8601::parse(Db::textValue(value)); }

}  // namespace

BRMFacebookCache& BRMFacebookCache::instance() { return SharedInstance<BRMFacebookCache>::get(); }

void BRMFacebookCache::resetInstance() { SharedInstance<BRMFacebookCache>::reset(); }

std::filesystem::path BRMFacebookCache::directoryPath() { return Paths::shared().caches() / ".brmfbdb"; }

std::filesystem::path BRMFacebookCache::databasePath() { return directoryPath() / "brmfbdb.sqlite"; }

bool BRMFacebookCache::createDirectorySctructure() {
    std::string error;
    if (makePrivateDirectory(directoryPath(), &error)) return true;
    QM_LOG_ERROR("social cache: %s", error.c_str());
    return false;
}

BRMFacebookCache::BRMFacebookCache() {
    createDirectorySctructure();
    queue_ = std::make_unique<Db>(databasePath(), "social cache");
    if (schemaVersion() == 0 && !createSchema())
        QM_LOG_ERROR("social cache: the store cannot be set up (%s); nothing is kept", queue_->lastErrorMessage().c_str());
}

BRMFacebookCache::~BRMFacebookCache() = default;

int BRMFacebookCache::schemaVersion() {
    // A new store has no table yet: that is version 0, not a failure to log.
    auto tables = queue_->query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'database_info'");
    if (!tables || tables->empty()) return 0;
    auto rows = queue_->query("SELECT MAX(schema_version) FROM database_info");
    if (!rows || rows->empty() || rows->back().empty()) return 0;
    return int(Db::integerValue(rows->back()[0], 0));
}

bool BRMFacebookCache::createSchema() {
    return queue_->inTransaction({
        {"CREATE TABLE users (facebookId TEXT PRIMARY KEY,facebookName TEXT, created_at TEXT, updated_at TEXT)", {}},
        {"CREATE TABLE users_picture (facebookId TEXT PRIMARY KEY,facebookSquareImage BLOB, created_at TEXT, "
         "updated_at TEXT)",
         {}},
        {"CREATE TABLE users_friends (fId1 TEXT,fId2 TEXT,is_app_user INTEGER,created_at TEXT, updated_at TEXT, "
         "PRIMARY KEY (fId1, fId2))",
         {}},
        {"CREATE TABLE database_info (schema_version INTEGER PRIMARY KEY,last_reset_time INTEGER)", {}},
        {"INSERT INTO database_info (schema_version, last_reset_time) VALUES (1,0)", {}},
    });
}

void BRMFacebookCache::insertUserInDatabaseByIdName(const std::string& id, const std::string& name) {
    const std::string now = nowText();
    queue_->execute("INSERT OR REPLACE INTO users (facebookId,facebookName,created_at,updated_at) VALUES (?,?,?,?)",
                    {id, name, now, now});
}

std::shared_ptr<const BRMFacebookUserCached> BRMFacebookCache::getUserInDatabaseById(const std::string& id) {
    auto rows = queue_->query("SELECT facebookName,created_at, updated_at FROM users WHERE facebookId = ?", {id});
    if (!rows || rows->empty()) return nullptr;
    const SqlRow& row = rows->front();
    return std::make_shared<const BRMFacebookUserCached>(id, Db::textValue(row[0]), dateOf(row[1]), dateOf(row[2]));
}

void BRMFacebookCache::deleteUserFromDatabaseById(const std::string& id) {
    queue_->execute("DELETE FROM users WHERE facebookId=?", {id});
}

std::optional<BRMFacebookCachedUsers> BRMFacebookCache::getOrderedFriendsListByUserIdWithApp(const std::string& userId,
                                                                                             bool withApp) {
    auto rows = queue_->query(
        "SELECT facebookId, facebookName, created_at, updated_at FROM users WHERE facebookId in (SELECT fId2 FROM "
        "users_friends WHERE fId1 = ? AND is_app_user =?) ORDER BY facebookName ASC",
        {userId, int64_t(withApp ? 1 : 0)});
    if (!rows) return std::nullopt;
    BRMFacebookCachedUsers users;
    for (const SqlRow& row : *rows)
        users.push_back(std::make_shared<const BRMFacebookUserCached>(Db::textValue(row[0]), Db::textValue(row[1]),
                                                                      dateOf(row[2]), dateOf(row[3])));
    return users;
}

void BRMFacebookCache::insertUserInDatabaseByIdFriendIdIsFriendAppUser(const std::string& userId,
                                                                       const std::string& friendId, bool isAppUser) {
    const std::string now = nowText();
    queue_->execute(
        "INSERT OR REPLACE INTO users_friends (fId1,fId2,is_app_user,created_at,updated_at) VALUES (?,?,?,?,?)",
        {userId, friendId, int64_t(isAppUser ? 1 : 0), now, now});
}

std::vector<std::string> BRMFacebookCache::getFriendsIdListFromUserById(const std::string& userId) {
    std::vector<std::string> ids;
    if (auto rows = queue_->query("SELECT fId2 FROM users_friends WHERE fId1 = ?", {userId}))
        for (const SqlRow& row : *rows) ids.push_back(Db::textValue(row[0]));
    return ids;
}

std::vector<std::string> BRMFacebookCache::getFriendsIdListFromUserByIdIsAppUser(const std::string& userId,
                                                                                bool isAppUser) {
    std::vector<std::string> ids;
    if (auto rows = queue_->query("SELECT fId2 FROM users_friends WHERE fId1 = ? AND is_app_user =?",
                                  {userId, int64_t(isAppUser ? 1 : 0)}))
        for (const SqlRow& row : *rows) ids.push_back(Db::textValue(row[0]));
    return ids;
}

void BRMFacebookCache::deleteUserFromDatabaseByUserIdFriendId(const std::string& userId, const std::string& friendId) {
    queue_->execute("DELETE FROM users_friends WHERE fId1=? AND fId2=?", {userId, friendId});
}

void BRMFacebookCache::insertUserImageInDatabaseByIdImage(const std::string& id, const Image& image) {
    if (image.empty()) return;
    std::string error;
    std::optional<std::vector<uint8_t>> png = ImageCodec::encodePng(image, &error);
    if (!png) {
        QM_LOG_ERROR("social cache: the picture of %s cannot be encoded (%s)", id.c_str(), error.c_str());
        return;
    }
    const std::string now = nowText();
    queue_->execute(
        "INSERT OR REPLACE INTO users_picture (facebookId,facebookSquareImage,created_at,updated_at) VALUES (?,?,?,?)",
        {id, SqlBlob{std::move(*png)}, now, now});
}

std::shared_ptr<const BRMFacebookImageCached> BRMFacebookCache::getUserImageInDatabaseById(const std::string& id) {
    auto rows = queue_->query("SELECT facebookSquareImage,created_at,updated_at FROM users_picture WHERE facebookId = ?",
                              {id});
    if (!rows || rows->empty()) return nullptr;
    const SqlRow& row = rows->front();
    std::vector<uint8_t> bytes;
    if (const auto* blob = std::get_if<SqlBlob>(&row[0])) bytes = blob->bytes;
    else if (const auto* text = std::get_if<std::string>(&row[0])) bytes.assign(text->begin(), text->end());
    ImageCodec::Result decoded = ImageCodec::decodeMemory(bytes);
    if (!decoded.image) {
        QM_LOG_WARN("social cache: the stored picture of %s cannot be decoded (%s)", id.c_str(), decoded.error.c_str());
        return nullptr;
    }
    return BRMFacebookImageCached::make(std::move(*decoded.image), dateOf(row[1]), dateOf(row[2]));
}

void BRMFacebookCache::deleteUserImageFromDatabaseById(const std::string& id) {
    queue_->execute("DELETE FROM users_picture WHERE facebookId=?", {id});
}

}  // namespace qm
