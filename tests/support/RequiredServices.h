#pragma once
#include <source_location>
#include <string>

namespace qm::test {

// The services some tests need from the machine: the chat server that scripts/services starts, an
// offscreen GL ES context to draw screenshots with, the OpenAL mixer, chronyd. scripts/test sets
// QM_REQUIRE_SERVICES=1: there a test whose service is missing fails, naming it. A plain ctest run
// skips such a test instead, the reason in the skip message.
bool servicesRequired();

// Records the missing service (a failure or a skip, as above) against the test at `where`; the
// caller then returns (`return test::missingService(...)`). In a fixture's SetUp the test's body
// does not run. Told again in the same test, it is dropped.
void missingService(const std::string& reason, std::source_location where = std::source_location::current());

// No offscreen GL ES context (or window) here; `detail`: what the game said, if anything.
void missingGl(const std::string& detail = {}, std::source_location where = std::source_location::current());
// No chat server: QM_TEST_XMPP_PORT and QM_TEST_XMPP_CA_FILE are not set.
void missingChatServer(std::source_location where = std::source_location::current());
// Both set, as scripts/services start exports them.
bool haveChatServer();

}  // namespace qm::test
