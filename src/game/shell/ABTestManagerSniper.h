#pragma once
#include <map>
#include <string>

namespace qm {

// The player's A/B-test groups. For now only the new-user flag that the
// retention manager sets; the groups and their document come later.
class ABTestManagerSniper {
public:
    static ABTestManagerSniper& sharedABTestManager();
    static void resetShared();  // tests

    void setNewUserOfApp(bool newUserOfApp) { newUserOfApp_ = newUserOfApp; }
    bool newUserOfApp() const { return newUserOfApp_; }

    // The group drawn for a test key; 0 (the plain behaviour) when the device has none.
    int getTestForTestKey(const std::string& key) const;
    void setTestForTestKey(const std::string& key, int group) { groups_[key] = group; }

private:
    ABTestManagerSniper() = default;
    bool newUserOfApp_ = false;
    std::map<std::string, int> groups_;
};

}  // namespace qm
