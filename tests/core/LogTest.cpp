/*
 * Tests what reaches the log: escaped text, shortened excerpts, a complaint about an unusable file
 * and the summarising of floods. Lines are collected by a capture object, whose level decides
 * which ones it sees. Log and Clock hold state for the whole process, so tests that change it put
 * it back before they end.
 */
#include "core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Clock.h"

#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

TEST(Log, ControlCharactersAreEscapedSoNoTextForgesALine) {
    test::LogCapture capture(LogLevel::Info);
    // The newline would otherwise begin a second line that looks like a real log entry; the
    // expected single line shows it as a backslash and an n.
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
    // The empty path replaces game.log before the temporary folder goes away.
    Log::setFile({});
}

// A flood of one kind (20,000 campaigns in 30 s): its first lines, then a count at most once
// a period; another kind meanwhile is logged as it comes; a kind quiet for a period starts afresh.
TEST(Log, AFloodOfOneKindIsSummarisedWithACountAtMostOnceAPeriod) {
    auto clock = std::make_shared<VirtualClock>();
    Clock::setShared(clock);
    test::LogCapture capture(LogLevel::Warning);
    Log::setStderr(false);
    for (int i = 0; i < 20000; ++i) {
        Log::summarised("cross-promotion: campaign images", LogLevel::Warning, "campaign c%d: no image", i);
        // Each step is 1.5 ms, so the 20,000 calls span 30 seconds of virtual time.
        clock->advance(30.0 / 20000);
    }
    Log::summarised("cross-promotion: the list", LogLevel::Warning, "another kind");
    // This is a copy, because the capture goes on collecting below.
    const auto flood = capture.lines();
    clock->advance(Log::kSummaryPeriod + 1);
    Log::summarised("cross-promotion: campaign images", LogLevel::Warning, "campaign c%d: no image", 20000);
    clock->advance(Log::kSummaryPeriod + 1);
    Log::summarised("cross-promotion: campaign images", LogLevel::Warning, "campaign c%d: no image", 20001);
    // Restored before the checks, since a failing ASSERT returns at once and would leave later
    // tests with the virtual clock.
    Log::setStderr(true);
    Clock::setShared(nullptr);

    // The one extra line is the other kind, so no count may appear during the 30 seconds of the
    // flood itself.
    ASSERT_EQ(flood.size(), size_t(Log::kSummaryFirstLines) + 1);
    for (int i = 0; i < Log::kSummaryFirstLines; ++i) EXPECT_EQ(flood[size_t(i)], "campaign c" + std::to_string(i) + ": no image");
    EXPECT_EQ(flood.back(), "another kind");
    const auto& lines = capture.lines();
    ASSERT_EQ(lines.size(), flood.size() + 2);
    // The count is spelled out, so it has to change along with kSummaryFirstLines.
    EXPECT_EQ(lines[lines.size() - 2],
              "cross-promotion: campaign images: 19996 more like this since the last one written; the latest: "
              "campaign c20000: no image");
    EXPECT_EQ(lines.back(), "campaign c20001: no image");  // a quiet period after the count: afresh
}

}  // namespace
}  // namespace qm
