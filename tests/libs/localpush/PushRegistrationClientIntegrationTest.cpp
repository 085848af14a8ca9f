// The device's registration with the push server, against a loopback server.
#include "libs/localpush/PushRegistrationClient.h"

#include <gtest/gtest.h>

#include <mutex>

#include "core/RunLoop.h"
#include "platform/Platform.h"
#include "platform/desktop/CurlHttp.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// Real HTTP through curl to a server in the same process, so the request's headers and form fields
// are seen as they arrive.
class PushRegistrationClientIntegrationTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        Platform::shared().http = std::make_shared<CurlHttp>();
        server.server().Post("/push_notification/register", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test body runs on the main one, hence
            // the lock around the recorded fields.
            std::lock_guard<std::mutex> lock(mutex);
            authorization = req.get_header_value("Authorization");
            token = req.get_param_value("device_token");
            alias = req.get_param_value("alias");
            res.status = status;
        });
        ASSERT_TRUE(server.start());
    }
    void TearDown() override {
        // The server stops first, because its handler writes into this fixture's members.
        server.stop();
        Platform::shared().http.reset();
        VirtualTimeTest::TearDown();
    }
    // Registers and waits for the answer: "ok" or the error.
    std::string registerDevice(const std::string& base) {
        std::string outcome;
        // The client is a temporary that is gone at the end of this statement, before the run loop
        // starts waiting, so the answer must not depend on the object staying alive.
        PushRegistrationClient(base, std::nullopt, "QMR", "QMR")
            .registerDeviceToken("0a1b2c", "fb 42", [&] { outcome = "ok"; },
                                 [&](const std::string& error) { outcome = "failed: " + error; });
        // The wait is limited to 10 seconds; with no answer by then the outcome is still empty and
        // the caller's comparison fails.
        RunLoop::main().runUntil([&] { return !outcome.empty(); }, 10);
        return outcome;
    }

    test::LoopbackHttpServer server;
    std::mutex mutex;
    std::string authorization, token, alias;
    int status = 200;
};

TEST_F(PushRegistrationClientIntegrationTest, TheTokenIsRegisteredUnderTheAliasWithTheKeyAndSecret) {
    EXPECT_EQ(registerDevice(server.url("/push_notification/")), "ok");
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(token, "0a1b2c");
    EXPECT_EQ(alias, "fb 42");
    EXPECT_EQ(authorization, "Basic UU1SOlFNUg==");  // QMR:QMR
}

TEST_F(PushRegistrationClientIntegrationTest, AServerErrorOrAnUnsafeAddressIsAFailure) {
    status = 503;
    test::LogCapture log(LogLevel::Warning);
    EXPECT_EQ(registerDevice(server.url("/push_notification/")), "failed: status 503");
    // Plain http is accepted for the loopback server, as the line above relies on, but refused for
    // another host. A loopback address does not excuse a scheme like ftp, and an empty address
    // fails with the same message.
    for (const char* unsafe : {"http://push.example.invalid/push_notification/", "ftp://127.0.0.1/", ""}) {
        SCOPED_TRACE(unsafe);
        EXPECT_EQ(registerDevice(unsafe), "failed: the push server's address is not https");
    }
    EXPECT_TRUE(log.contains("not registered"));
}

}  // namespace
}  // namespace qm
