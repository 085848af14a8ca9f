#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "libs/social/BRMFacebookImageCached.h"
#include "libs/social/BRMFacebookUserCached.h"

namespace qm {

class SqliteDatabaseQueue;

using BRMFacebookCachedUsers = std::vector<std::shared_ptr<const BRMFacebookUserCached>>;

// The social network's local store: users, their square pictures (PNG) and who
// is whose friend, each row dated by its last write, in one SQLite file in the
// caches folder (".brmfbdb", private to the user). Every statement runs on the
// store's serial database queue while the caller waits, so it may be used from
// any thread. Failed statements are logged and read as empty; a damaged file is
// moved aside and a new store made.
class BRMFacebookCache {
public:
    static BRMFacebookCache& instance();  // made on first use, from any thread
    static void resetInstance();          // tests

    BRMFacebookCache();
    ~BRMFacebookCache();

    static std::filesystem::path directoryPath();
    static std::filesystem::path databasePath();
    static bool createDirectorySctructure();

    int schemaVersion();  // 0 when none is stored or it cannot be read
    bool createSchema();  // all or nothing

    void insertUserInDatabaseByIdName(const std::string& id, const std::string& name);
    std::shared_ptr<const BRMFacebookUserCached> getUserInDatabaseById(const std::string& id);
    void deleteUserFromDatabaseById(const std::string& id);
    // By name; none when the store cannot be read.
    std::optional<BRMFacebookCachedUsers> getOrderedFriendsListByUserIdWithApp(const std::string& userId, bool withApp);

    void insertUserInDatabaseByIdFriendIdIsFriendAppUser(const std::string& userId, const std::string& friendId,
                                                         bool isAppUser);
    std::vector<std::string> getFriendsIdListFromUserById(const std::string& userId);
    std::vector<std::string> getFriendsIdListFromUserByIdIsAppUser(const std::string& userId, bool isAppUser);
    void deleteUserFromDatabaseByUserIdFriendId(const std::string& userId, const std::string& friendId);

    // Nothing is stored for an empty picture.
    void insertUserImageInDatabaseByIdImage(const std::string& id, const Image& image);
    std::shared_ptr<const BRMFacebookImageCached> getUserImageInDatabaseById(const std::string& id);
    void deleteUserImageFromDatabaseById(const std::string& id);

    SqliteDatabaseQueue& queue() { return *queue_; }

private:
    std::unique_ptr<SqliteDatabaseQueue> queue_;
};

}  // namespace qm
