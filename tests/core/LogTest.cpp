#include "core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

TEST(Log, ControlCharactersAreEscapedSoNoTextForgesALine) {
    test::LogCapture capture(LogLevel::Info);
    const std::string url = "qm://open\n12:00:00.000 [error] forged\r\x1b[2J\ttab";
    QM_LOG_INFO("opened with %s", url.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "opened with qm://open\\n12:00:00.000 [error] forged\\r\\x1b[2J\\ttab");
}

TEST(Log, ExcerptsCutLongTextAndSayHowLongItWas) {
    struct Case {
        std::string text;
        size_t limit;
        std::string expected;
    };
    for (const Case& c : {Case{"short", 8, "short"}, Case{std::string(50'000'000, 'k'), 4, "kkkk...(50000000 bytes)"},
                          Case{"a\nb", 8, "a\\nb"}}) {
        EXPECT_EQ(excerpt(c.text, c.limit), c.expected);
    }
}

TEST(Log, ALogFileThatCannotBeWrittenIsSaid) {
    test::TempDir dir;
    test::LogCapture capture(LogLevel::Warning);
    Log::setStderr(false);
    EXPECT_FALSE(Log::setFile(dir.path()));  // a folder
    Log::setStderr(true);
    EXPECT_TRUE(capture.contains("cannot write the log file")) << capture.lines().size();
    EXPECT_TRUE(Log::setFile(dir / "game.log"));
    Log::setFile({});
}

}  // namespace
}  // namespace qm
