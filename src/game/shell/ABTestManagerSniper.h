#pragma once

namespace qm {

// The player's A/B-test groups. For now only the new-user flag that the
// retention manager sets; the groups and their document come later.
class ABTestManagerSniper {
public:
    static ABTestManagerSniper& sharedABTestManager();
    static void resetShared();  // tests

    void setNewUserOfApp(bool newUserOfApp) { newUserOfApp_ = newUserOfApp; }
    bool newUserOfApp() const { return newUserOfApp_; }

private:
    ABTestManagerSniper() = default;
    bool newUserOfApp_ = false;
};

}  // namespace qm
