/*
 * Saves and reloads a small object through the file saver and checks which of its two files holds
 * what. Every save writes the main file and every third one the backup too; loading tries the main
 * file first, then the backup, and reports failure when neither can be used. Files that cannot be
 * read are moved out of the way, so later saves find the place free. Writing belongs to the main
 * loop, so a save from another thread only takes effect once that loop runs.
 */
#include "game/support/AbstractFileSaver.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/RunLoop.h"
#include "support/SaverTestSupport.h"

namespace qm {
namespace {

// A persisted object with one counter, kept as "Tally".
class Tally : public AbstractFileSaver {
public:
    // The load result decides between stored and default state, so wasReset tells a test which way
    // the object came to life.
    static std::shared_ptr<Tally> init() {
        std::shared_ptr<Tally> t(new Tally());
        if (!t->loadFromDisk("Tally")) t->reset();
        return t;
    }
    void reset() override {
        // Three numbers keep the origins apart: -1 comes from a reset, -2 from an archive without
        // the field, and 0 means that neither ran.
        value = -1;
        wasReset = true;
    }
    void save() { saveToDiskByFileName("Tally"); }
    void encodeWithCoder(Value::Dictionary& coder) const override { coder["value"] = Value(value); }
    void initWithCoder(const Value& coder) override { value = int(coder["value"].asInt(-2)); }

    int value = 0;
    bool wasReset = false;

private:
    // Private, so a Tally comes from init() and has been loaded or reset before use. This is also
    // why init() calls new itself: std::make_shared could not reach the constructor.
    Tally() = default;
};

// The value stored in one of Tally's files, or nothing.
std::optional<int> storedValue(const std::filesystem::path& path) {
    // Reads the file without going through Tally, because loading a Tally could move a damaged
    // file aside and change what the test is looking at.
    auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    auto root = KeyedArchive::unarchive(*bytes);
    if (!root) return std::nullopt;
    return int((*root)["self"]["value"].asInt());
}

class AbstractFileSaverTest : public test::SaverTest {
protected:
    std::filesystem::path mainFile() const { return AbstractFileSaver::filePathString("Tally")[0]; }
    std::filesystem::path backupFile() const { return AbstractFileSaver::filePathString("Tally")[1]; }
};

TEST_F(AbstractFileSaverTest, FilesAreNamedAfterTheClassInDocuments) {
    auto paths = AbstractFileSaver::filePathString("UserRetentionManager");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].filename(), "UserRetentionManager.plist");
    EXPECT_EQ(paths[1].filename(), "UserRetentionManager.plist.bak0");
    EXPECT_EQ(paths[0], AbstractFileSaver::filePath("UserRetentionManager"));
}

TEST_F(AbstractFileSaverTest, BackupIsWrittenAtEveryThirdSave) {
    auto tally = Tally::init();
    // After save n the main file holds n; the backup holds the last multiple of 3.
    const std::optional<int> expectedBackup[] = {std::nullopt, std::nullopt, 3, 3, 3, 6, 6, 6, 9};
    for (int n = 1; n <= 9; ++n) {
        tally->value = n;
        tally->save();
        EXPECT_EQ(tally->saveCount(), n);
        EXPECT_EQ(storedValue(mainFile()), n);
        EXPECT_EQ(storedValue(backupFile()), expectedBackup[n - 1]) << "after save " << n;
    }
}

TEST_F(AbstractFileSaverTest, SaveCountStartsAgainInEveryLaunch) {
    auto first = Tally::init();
    // No value was set after the reset, so these saves write -1, and the third puts that -1 into
    // the backup as well.
    for (int n = 1; n <= 3; ++n) first->save();
    auto second = Tally::init();
    EXPECT_EQ(second->saveCount(), 0);
    second->value = 42;
    second->save();
    second->save();
    EXPECT_EQ(storedValue(backupFile()), -1);  // still the first launch's backup
}

TEST_F(AbstractFileSaverTest, DamagedMainFileRecoversFromTheBackup) {
    auto tally = Tally::init();
    tally->value = 7;
    // Fewer than three saves would leave no backup to recover from.
    for (int n = 1; n <= 3; ++n) tally->save();
    Value noSelf = Value::dictionary();
    noSelf.set("other", 1);
    Value wrongClass = Value::dictionary();
    wrongClass.set("self", KeyedArchive::object("SomethingElse", {{"value", Value(1)}}));
    // Four depths of damage: bytes that are no archive, a root that is not a dictionary, a
    // dictionary without "self", and a "self" of another class. The last two unarchive without
    // error, so the loader has to check the content too.
    const std::string damaged[] = {"garbage", KeyedArchive::archive(Value("a string root")),
                                   KeyedArchive::archive(noSelf), KeyedArchive::archive(wrongClass)};
    for (const auto& bytes : damaged) {
        // Written anew for each case, since the load before it moved the main file away and
        // recovery does not put one back.
        ASSERT_TRUE(atomicWriteFile(mainFile(), bytes));
        auto loaded = Tally::init();
        EXPECT_FALSE(loaded->wasReset);
        EXPECT_EQ(loaded->value, 7);
        EXPECT_FALSE(std::filesystem::exists(mainFile()));  // moved aside for a look later
    }
    EXPECT_FALSE(documentsStartingWith("Tally.plist.corrupt-").empty());
    EXPECT_FALSE(loggedErrors().empty());
}

TEST_F(AbstractFileSaverTest, NothingReadableStartsFromDefaults) {
    ASSERT_TRUE(atomicWriteFile(mainFile(), "garbage"));
    ASSERT_TRUE(atomicWriteFile(backupFile(), "more garbage"));
    auto tally = Tally::init();
    EXPECT_TRUE(tally->wasReset);
    EXPECT_EQ(tally->value, -1);
}

TEST_F(AbstractFileSaverTest, AFolderOrUnreadableFileInPlaceOfAFileIsSetAsideOnce) {
    for (const auto kind : test::kUnreadableKinds) {
        SCOPED_TRACE(int(kind));
        // A kind that cannot be set up on this machine is skipped, not failed.
        if (!test::putUnreadable(mainFile(), kind) || !test::putUnreadable(backupFile(), kind)) continue;
        const size_t errorsBefore = loggedErrors().size();
        auto tally = Tally::init();
        EXPECT_TRUE(tally->wasReset);
        EXPECT_GT(loggedErrors().size(), errorsBefore);
        tally->value = 9;
        // Three saves again, so that the backup's place is shown to be usable as well as the main
        // file's.
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(tally->saveNowWithBasicFileName("Tally"));
        const size_t errorsAfter = loggedErrors().size();
        auto again = Tally::init();  // a later launch finds its files and says nothing
        EXPECT_EQ(again->value, 9);
        EXPECT_EQ(storedValue(backupFile()), 9);
        EXPECT_EQ(loggedErrors().size(), errorsAfter);
    }
}

TEST_F(AbstractFileSaverTest, FailedWriteIsReported) {
    auto tally = Tally::init();
    tally->value = 5;
    ASSERT_TRUE(tally->saveNowWithBasicFileName("Tally"));
    setAtomicWriteFailureForTesting(true);
    tally->value = 6;
    // An EXPECT and not an ASSERT: leaving the test here would keep the global failure switch on
    // for the tests that follow.
    EXPECT_FALSE(tally->saveNowWithBasicFileName("Tally"));
    setAtomicWriteFailureForTesting(false);
    // The failed write must leave the previous file whole, with 5 and neither 6 nor nothing.
    EXPECT_EQ(storedValue(mainFile()), 5);
}

TEST_F(AbstractFileSaverTest, SaveFromAnotherThreadRunsOnTheMainLoop) {
    auto tally = Tally::init();
    tally->value = 11;
    // After the join the save call has returned, so the missing file below shows that the write
    // was queued and not merely late.
    std::thread([&] { tally->save(); }).join();
    EXPECT_FALSE(std::filesystem::exists(mainFile()));
    RunLoop::main().runPending();
    EXPECT_EQ(storedValue(mainFile()), 11);
}

}  // namespace
}  // namespace qm
