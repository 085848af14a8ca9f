// Which links leave the game: only web addresses, whatever a document says.
#include "platform/LinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/RecordedLinks.h"
#include "support/LogCapture.h"

namespace qm {
namespace {

TEST(LinkOpenerTest, OnlyHttpAndHttpsAddressesAreOpened) {
    const struct Case {
        std::string link;
        bool opens;
    } cases[] = {
        {"https://store.example/app/id1", true},
        {"HTTP://store.example", true},
        {"http://store.example?x=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"itms-apps://store.example/app", false},
        {"https://", false},                       // no host
        {"https:///path", false},                  // no host either
        {"https://store.example/a b", false},      // white space
        {"https://store.example/\nforged", false},  // a line of its own in the log
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        RecordedLinks links;
        test::LogCapture warnings(LogLevel::Warning);
        EXPECT_EQ(links.openURL(c.link), c.opens);
        EXPECT_EQ(links.opened(), c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        EXPECT_EQ(warnings.lines().size(), c.opens ? 0u : 1u);
        for (const std::string& line : warnings.lines()) EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace qm
