#include "libs/social/BRMFacebookSessionWithCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/Paths.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class BRMFacebookSessionTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        UserDefaults::reset();
        BRMFacebookSessionWithCache::resetInstance();
        std::filesystem::create_directories(Paths::shared().applicationSupport());
    }
    void TearDown() override {
        BRMFacebookSessionWithCache::resetInstance();
        UserDefaults::reset();
        VirtualTimeTest::TearDown();
    }
    void writeProfile(const std::string& text) {
        std::ofstream(Paths::shared().applicationSupport() / "social-profile.json") << text;
    }
    bool login() {
        bool answer = false;
        BRMFacebookSessionWithCache::instance()
            .openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
                true, {}, "app", "", [&answer](bool ok) { answer = ok; });
        advance(0);
        return answer;
    }
};

TEST_F(BRMFacebookSessionTest, LoggedOutUntilALoginReadsTheProfileAndTheOpenSessionIsRememberedUntilLogout) {
    writeProfile(R"({"id": "fb-1", "name": "Ana", "friends": [{"id": "fb-2", "name": "Rui"}, 3]})");
    EXPECT_FALSE(BRMFacebookSessionWithCache::instance().isSessionOpen());
    ASSERT_TRUE(login());
    ASSERT_TRUE(BRMFacebookSessionWithCache::instance().profile());
    EXPECT_EQ(BRMFacebookSessionWithCache::instance().profile()->friends.size(), 1u);
    std::string id, name;
    BRMFacebookSessionWithCache::instance().requestCurrentUserNameAndIdWithCompletionHandler(
        [&](const std::string& i, const std::string& n, const std::optional<std::string>&) { id = i, name = n; });
    EXPECT_EQ(id, "") << "the answer comes later";
    advance(0);
    EXPECT_EQ(id, "fb-1");
    EXPECT_EQ(name, "Ana");

    BRMFacebookSessionWithCache::resetInstance();  // the next run
    EXPECT_TRUE(BRMFacebookSessionWithCache::instance().isSessionOpen());
    BRMFacebookSessionWithCache::instance().closeSession();
    BRMFacebookSessionWithCache::resetInstance();
    EXPECT_FALSE(BRMFacebookSessionWithCache::instance().isSessionOpen());
}

TEST_F(BRMFacebookSessionTest, ADamagedProfileLeavesThePlayerLoggedOutWithOneError) {
    writeProfile(R"({"id": "fb-1"})");
    ASSERT_TRUE(login());
    writeProfile("{\"id\": ");
    BRMFacebookSessionWithCache::resetInstance();
    test::LogCapture errors;
    EXPECT_FALSE(BRMFacebookSessionWithCache::instance().isSessionOpen());
    EXPECT_EQ(errors.lines().size(), 1u);
    BRMFacebookSessionWithCache::resetInstance();
    EXPECT_FALSE(BRMFacebookSessionWithCache::instance().isSessionOpen());
    EXPECT_EQ(errors.lines().size(), 1u) << "logged out for good: no second error";
    EXPECT_FALSE(login());
}

}  // namespace
}  // namespace qm
