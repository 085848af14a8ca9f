/*
 * Checks how settings are layered: the built-in file first, then a merged file, then the
 * environment, where a later layer wins key by key. The fixture supplies its own built-in file,
 * and since the Settings object is shared, reset() is what makes a new source count. The last test
 * does without the fixture and so reads the shipped settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/Settings.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// The temporary stream is closed at the end of the statement, so the text is in the file before
// anyone reads it.
void writeFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// Built-in settings from a folder of our own, given to Paths through QM_RESOURCES.
class SettingsTest : public test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        setenv("QM_RESOURCES", resources.path().c_str(), 1);
        writeFile(resources / "settings.json",
                  R"({"shop.host": "built-in", "shop.port": 80, "shop.secure": false,
                      "chat": {"room": "built-in", "limit": 5}, "untouched": "built-in"})");
        // Comes last, when the variable and the file are both in place, as the shared settings may
        // still be those of an earlier test.
        Settings::reset();
    }
    void TearDown() override {
        unsetenv("QM_RESOURCES");
        // Environment variables belong to the process and would otherwise reach the tests that
        // follow.
        for (const char* name : {"QM_SHOP_PORT", "QM_SHOP_SECURE", "QM_CHAT_ROOM"}) unsetenv(name);
        VirtualTimeTest::TearDown();
    }
    Settings& settings() { return Settings::shared(); }
    test::TempDir resources;
};

TEST_F(SettingsTest, FileThenSettingsFileThenEnvironment) {
    writeFile(resources / "override.json", R"({"shop": {"host": "override", "port": 8080}, "chat.room": "override"})");
    setenv("QM_SHOP_PORT", "9090", 1);          // JSON: an integer
    setenv("QM_SHOP_SECURE", "true", 1);        // JSON: a bool
    setenv("QM_CHAT_ROOM", "lobby.example", 1);  // not JSON: kept as text
    std::string error;
    ASSERT_TRUE(settings().mergeFile(resources / "override.json", &error)) << error;
    settings().applyEnvironment();

    EXPECT_EQ(settings().getString("untouched"), "built-in");
    EXPECT_EQ(settings().getString("shop.host"), "override");
    // Compared as a Value so that the kind counts as well: the text "9090" would not pass.
    EXPECT_EQ(settings().get("shop.port"), Value(9090));
    EXPECT_EQ(settings().get("shop.secure"), Value(true));
    EXPECT_EQ(settings().getString("chat.room"), "lobby.example");
    // The override sets chat.room alone, so the rest of the built-in chat group must still be
    // there.
    EXPECT_EQ(settings().getInt("chat.limit"), 5);
    EXPECT_EQ(settings().getString("missing", "fallback"), "fallback");
    // shop.host is text, and a path that goes on below a text finds nothing.
    EXPECT_TRUE(settings().get("shop.host.deeper").isNull());

    Settings::reset();
    EXPECT_EQ(settings().getString("shop.host"), "built-in");
}

TEST_F(SettingsTest, BadSettingsFilesAreRejectedWithAReasonAndChangeNothing) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* errorMentions;
    };
    for (Case c : {Case{"missing", nullptr, "cannot read"}, Case{"malformed", R"({"shop.host": "x",)", "not valid JSON"},
                   Case{"not an object", R"(["shop.host"])", "JSON object"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = resources / (std::string(c.name) + ".json");
        if (c.text) writeFile(file, c.text);
        std::string error;
        EXPECT_FALSE(settings().mergeFile(file, &error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        // The malformed file sets shop.host to "x" before it breaks off, so this also shows that
        // nothing is taken from a file that fails part of the way through.
        EXPECT_EQ(settings().getString("shop.host"), "built-in");
    }
}

TEST(SettingsBuiltInTest, ShippedSettingsLoad) {
    // Drops the settings that a fixture test loaded from its own folder.
    Settings::reset();
    EXPECT_FALSE(Settings::shared().getString("app.bundleIdentifier").empty());
}

}  // namespace
}  // namespace qm
