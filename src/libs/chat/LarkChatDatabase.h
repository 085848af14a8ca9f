#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/Value.h"

namespace qm {

class SqliteDatabaseQueue;

// The chat client's local store: every one-to-one message sent or received, with
// its read flag, and a few boolean settings per user, in one SQLite file in the
// caches folder. Statements run on the store's serial database queue; callers
// wait for each one and get its result directly.
class LarkChatDatabase {
public:
    static LarkChatDatabase& sharedInstance();
    static void resetSharedInstance();  // tests: the next sharedInstance() opens the file again

    LarkChatDatabase();  // creates the folder, opens the file, creates or migrates the schema
    ~LarkChatDatabase();
    LarkChatDatabase(const LarkChatDatabase&) = delete;
    LarkChatDatabase& operator=(const LarkChatDatabase&) = delete;

    static std::filesystem::path directoryPath();
    static std::filesystem::path databasePath();

    int schemaVersion();  // 0 when it cannot be read
    void createSchema();
    void migrateSchema();

    // Each conversation keeps its newest messages, this many.
    static constexpr int kKeptMessagesPerConversation = 200;

    // The new row id, or -1 when the insert fails. Dates are seconds since 1970.
    // Older messages of the conversation beyond the kept number go.
    int insertMessageSenderReceiverStatusCreatedAtRead(const std::string& message, const std::string& sender,
                                                       const std::string& receiver, const std::string& status,
                                                       double createdAt, bool read);
    void insertMessageSenderReceiverStatusRead(const std::string& message, const std::string& sender,
                                               const std::string& receiver, const std::string& status, bool read);
    // Message dictionaries; those without an "id" are left alone.
    void markMessagesAsRead(const Value::Array& messages);
    // The last messages between the two users, either direction, newest first;
    // a limit below 1 means 10. Empty when the query fails.
    Value::Array getMessagesBetweenAndUserLimit(const std::string& userA, const std::string& userB, int limit);
    void removeAllMessagesWithParticipant(const std::string& rawId);

    void setBoolSettingForUserAndKeyAndValue(const std::string& user, const std::string& key, bool value);
    bool getBoolSettingForUserAndKeyAndDefault(const std::string& user, const std::string& key, bool fallback);
    bool getBoolSettingForUserAndKey(const std::string& user, const std::string& key);

    SqliteDatabaseQueue& queue() { return *queue_; }

private:
    bool runVersion(int version);

    std::unique_ptr<SqliteDatabaseQueue> queue_;
};

}  // namespace qm
