/*
 * Checks that the desktop analytics service writes each call as one JSON line, by making four
 * calls and then parsing the file back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/Json.h"
#include "core/Paths.h"
#include "platform/desktop/JsonLinesAnalyticsService.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

class JsonLinesAnalyticsServiceTest : public test::VirtualTimeTest {};

TEST_F(JsonLinesAnalyticsServiceTest, EachCallIsOneLineInTheDataFolder) {
    JsonLinesAnalyticsService service;
    EXPECT_EQ(service.file().parent_path(), Paths::shared().applicationSupport());
    service.startSession("QMFREEDESKTOP0000001");
    service.logEvent("Menu");
    service.logEventWithParameters("Won", Value(Value::Dictionary{{"Time", "12.5000"}}));
    service.logEventWithParameters("NoParameters", Value());

    // The service is still alive here, so its lines must reach the file as they are logged and not
    // when it is destroyed.
    std::ifstream file(service.file());
    std::vector<Value> lines;
    for (std::string line; std::getline(file, line);) {
        auto parsed = parseJson(line);
        ASSERT_TRUE(parsed) << line;
        EXPECT_EQ(line.find("QMFREEDESKTOP0000001"), std::string::npos) << "the key stays out of the file";
        lines.push_back(*parsed);
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["session"].asString(), "start");
    EXPECT_EQ(lines[1]["event"].asString(), "Menu");
    EXPECT_EQ(lines[2]["parameters"]["Time"].asString(), "12.5000");
    // A null parameters value leaves the key out altogether.
    EXPECT_FALSE(lines[3].contains("parameters"));
    // The virtual clock has not moved since the calls, so the logged time can be compared with the
    // current one.
    EXPECT_DOUBLE_EQ(lines[1]["time"].asDouble(), clock->now());
}

}  // namespace
}  // namespace qm
