#include "libs/chat/LarkChatStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/RunLoop.h"
#include "support/OwnChatServer.h"
#include "support/RequiredServices.h"
#include "support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QM_CAN_CHECK_LEAKS 1
#endif

namespace qm {
namespace {

using test::OwnChatServer;

// Every session end gives back what its TLS held: a stream that logs in, loses its server
// three times (a restart each) and logs in again, and is then closed, leaves no leak behind.
// The leak check runs in the sanitizer build; elsewhere the same sessions still must work.
TEST(LarkChatStreamIntegrationTest, SessionsEndedByServerRestartsAndACloseLeakNothing) {
    test::TempDir dir;
    OwnChatServer server(dir / "server");
    if (!server.ok()) return test::missingService("prosody could not be started (scripts/services start)");

    LarkChatLogin login;
    login.host = "localhost";
    login.address = "127.0.0.1";
    login.port = server.port;
    login.caFile = server.ca;
    login.localPart = "gc.6800001";
    login.password = "stream-leak-password";

    std::vector<LarkChatStreamEvent> events;
    auto seen = [&](LarkChatStreamEvent wanted) {
        return RunLoop::main().runUntil(
            [&] {
                for (auto e : events)
                    if (e == wanted) return true;
                return false;
            },
            30);
    };
    {
        LarkChatStream stream;
        auto handler = [&](LarkChatStreamEvent event, const std::string&) { events.push_back(event); };
        for (int session = 0; session < 4; ++session) {
            events.clear();
            stream.open(login, handler);
            ASSERT_TRUE(seen(LarkChatStreamEvent::Online)) << "session " << session;
            if (session == 3) break;
            ASSERT_TRUE(server.restart());
            ASSERT_TRUE(seen(LarkChatStreamEvent::Dropped)) << "session " << session;
        }
        stream.close();
    }
#ifdef QM_CAN_CHECK_LEAKS
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks (its report is above)";
#endif
}

}  // namespace
}  // namespace qm
