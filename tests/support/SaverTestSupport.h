#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/SecureStore.h"
#include "support/TestSupport.h"

namespace qm::test {

// A secure store in memory that counts its writes.
class CountingSecureStore : public SecureStore {
public:
    std::optional<std::string> get(const std::string& service, const std::string& key) override;
    bool set(const std::string& service, const std::string& key, const std::string& value) override;
    bool remove(const std::string& service, const std::string& key) override;

    std::map<std::pair<std::string, std::string>, std::string> items;
    int writes = 0;
    bool refuseWrites = false;
};

// What can stand where the game expects one of its files, and cannot be read.
enum class Unreadable { Folder, ShutFile };
constexpr Unreadable kUnreadableKinds[] = {Unreadable::Folder, Unreadable::ShutFile};
// Puts one at `path` in place of what is there; false when it would not be
// unreadable here (the superuser reads a file shut to its owner all the same).
bool putUnreadable(const std::filesystem::path& path, Unreadable kind);

// Virtual time and a fresh data folder, user defaults there, a secure store in
// memory and a fresh device identifier; logged errors are collected.
class SaverTest : public VirtualTimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every line logged at error level since SetUp.
    const std::vector<std::string>& loggedErrors() const { return errors_; }
    // Files in Documents whose names start with prefix.
    std::vector<std::filesystem::path> documentsStartingWith(const std::string& prefix) const;

    std::shared_ptr<CountingSecureStore> secureStore;

private:
    std::vector<std::string> errors_;
    int sink_ = -1;
};

}  // namespace qm::test
