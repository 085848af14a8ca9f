/*
 * Turns a missing service into a skip or a fatal failure of the current test, depending on one
 * environment variable. The specific helpers only word the reason and pass on the caller's
 * location to missingService().
 */
#include "support/RequiredServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace qm::test {

bool servicesRequired() {
    const char* required = std::getenv("QM_REQUIRE_SERVICES");
    // Only the exact text "1" counts; "true" or an empty value means not required.
    return required && std::strcmp(required, "1") == 0;
}

void missingService(const std::string& reason, std::source_location where) {
    // Once per test: a screenshot helper and the test's own guard may both notice.
    static const ::testing::TestInfo* lastTest = nullptr;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test && test == lastTest) return;
    lastTest = test;
    if (servicesRequired()) {
        // FAIL() and GTEST_SKIP() would report this file and line. The helper behind them takes a
        // location, so the result points at the test that asked.
        const std::string message = reason + " (QM_REQUIRE_SERVICES=1: this run needs it)";
        ::testing::internal::AssertHelper(::testing::TestPartResult::kFatalFailure, where.file_name(),
                                          int(where.line()), message.c_str()) = ::testing::Message();
    } else {
        ::testing::internal::AssertHelper(::testing::TestPartResult::kSkip, where.file_name(), int(where.line()),
                                          reason.c_str()) = ::testing::Message();
    }
}

void missingGl(const std::string& detail, std::source_location where) {
    // where is handed on, since the default argument would otherwise name this line.
    missingService("no offscreen GL ES context on this machine" + (detail.empty() ? "" : ": " + detail), where);
}

bool haveChatServer() { return std::getenv("QM_TEST_XMPP_PORT") && std::getenv("QM_TEST_XMPP_CA_FILE"); }

void missingChatServer(std::source_location where) {
    missingService("no chat server: scripts/services start sets QM_TEST_XMPP_PORT and QM_TEST_XMPP_CA_FILE", where);
}

}  // namespace qm::test
