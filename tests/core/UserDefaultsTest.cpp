/*
 * Checks that user defaults reach the disk and that damage and failures are handled. Tests write
 * through one object and read through another opened on the same file, so a value cannot come from
 * the first one's memory. LoggedErrors collects error lines while it is in scope, which shows that
 * a problem was reported. The shared instance and the forced write failure are process-wide, so
 * the fixture's teardown puts both back.
 */
#include "core/UserDefaults.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/PropertyList.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Collects the errors logged while it lives.
struct LoggedErrors {
    std::vector<std::string> lines;
    int sink;
    LoggedErrors() {
        // The sink keeps a pointer to this object, so it has to be removed before the object goes;
        // the destructor does that.
        sink = Log::addSink([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) lines.push_back(line);
        });
    }
    ~LoggedErrors() { Log::removeSink(sink); }
};

class UserDefaultsTest : public test::VirtualTimeTest {
protected:
    void TearDown() override {
        UserDefaults::reset();
        setAtomicWriteFailureForTesting(false);
        test::VirtualTimeTest::TearDown();
    }
    fs::path file() const { return dataDir->path() / "defaults.plist"; }
};

TEST_F(UserDefaultsTest, EveryChangeIsOnDiskWithItsKind) {
    UserDefaults defaults(file());
    defaults.setBool("sound", true);
    defaults.setInteger("money", 1500);
    // A whole number on purpose: 1.0 is the kind of real that could come back as an integer.
    defaults.setDouble("volume", 1.0);
    defaults.setString("name", "Agente");
    defaults.setObject("weapons", Value(Value::Array{Value(0), Value(3)}));
    defaults.setObject("gone", Value(7));
    defaults.removeObjectForKey("gone");

    UserDefaults reopened(file());  // no synchronize: each change was already written
    EXPECT_EQ(reopened.objectForKey("sound"), Value(true));
    EXPECT_EQ(reopened.objectForKey("money"), Value(1500));
    EXPECT_EQ(reopened.objectForKey("volume"), Value(1.0));
    EXPECT_EQ(reopened.stringForKey("name"), "Agente");
    EXPECT_EQ(reopened.objectForKey("weapons").size(), 2u);
    EXPECT_FALSE(reopened.hasKey("gone"));
}

TEST_F(UserDefaultsTest, CorruptFileIsMovedAsideAndStartsEmpty) {
    // The first three cannot be parsed. The last is a well-formed property list, but its top is a
    // list where the defaults need a dictionary.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02 not a property list"},
        {"empty", ""},
        {"truncated", toBinaryPropertyList(Value(Value::Dictionary{{"money", Value(5)}})).substr(0, 20)},
        {"list at the top", toBinaryPropertyList(Value(Value::Array{Value(1)}))},
    };
    for (const auto& [name, bytes] : cases) {
        ASSERT_TRUE(atomicWriteFile(file(), bytes));
        LoggedErrors errors;
        UserDefaults defaults(file());
        EXPECT_FALSE(defaults.hasKey("money")) << name;
        EXPECT_EQ(errors.lines.size(), 1u) << name;
        // The time in the name can be foretold because the fixture's clock stands still.
        auto aside = fs::path(file().string() + ".corrupt-20260101-000000");
        EXPECT_EQ(readFile(aside), bytes) << name;  // the damaged file is kept for inspection
        // Each case produces the same name, so the file has to go before the next round.
        fs::remove(aside);

        defaults.setInteger("money", 10);  // and the defaults work on
        EXPECT_EQ(UserDefaults(file()).integerForKey("money"), 10) << name;
    }
}

TEST_F(UserDefaultsTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    UserDefaults defaults(file());
    defaults.setInteger("money", 1);
    setAtomicWriteFailureForTesting(true);
    LoggedErrors errors;
    defaults.setInteger("money", 2);
    EXPECT_FALSE(defaults.synchronize());
    // Not an exact count, since both the setter and synchronize() may report the failure.
    EXPECT_FALSE(errors.lines.empty());
    setAtomicWriteFailureForTesting(false);
    // The old value is still there, so the failed write has not touched the file.
    EXPECT_EQ(UserDefaults(file()).integerForKey("money"), 1);
}

TEST_F(UserDefaultsTest, ListHoldingNullIsRefused) {
    UserDefaults defaults(file());
    LoggedErrors errors;
    // Property lists have no null, so this list could not be stored as it is. The whole value is
    // refused, rather than only its null entry dropped.
    defaults.setObject("list", Value(Value::Array{Value(1), Value()}));
    EXPECT_FALSE(defaults.hasKey("list"));
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(UserDefaultsTest, StandardLivesInThePreferencesFolder) {
    EXPECT_EQ(UserDefaults::standard().file(), Paths::shared().preferences() / "defaults.plist");
    UserDefaults::standard().setString("k", "v");
    // Lets go of the shared object, so the next standard() has to read "v" back from the file.
    UserDefaults::reset();
    EXPECT_EQ(UserDefaults::standard().stringForKey("k"), "v");
}

}  // namespace
}  // namespace qm
