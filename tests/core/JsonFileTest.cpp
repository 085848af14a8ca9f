/*
 * Exercises reading and writing JSON documents on disk, with each test working in its own
 * temporary folder. A log capture started before the call under test shows whether that call
 * stayed quiet or reported an error. The cases follow a document through a normal round trip,
 * through being moved aside when it cannot be used, and through a failed save that must leave the
 * old content in place.
 */
#include "core/JsonFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/FileUtil.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// The name goes on after ".corrupt-", so only the beginning is compared.
bool setAside(const test::TempDir& dir, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with(name + ".corrupt-")) return true;
    return false;
}

// An empty string accepts the document; any other text is the reason for rejecting it.
std::string needsList(const Value& v) { return v["list"].isArray() ? "" : "no list"; }

TEST(JsonFileTest, WrittenDocumentReadsBackAndAMissingOneIsQuietlyNothing) {
    test::TempDir dir;
    test::LogCapture errors;
    EXPECT_FALSE(readJsonFile(dir / "missing.json", "test"));
    Value doc(Value::Dictionary{{"list", Value(Value::Array{Value(1), Value("two")})}});
    // The folder "sub" does not exist yet, so the write has to create it.
    ASSERT_TRUE(writeJsonFile(dir / "sub" / "doc.json", doc, "test"));
    EXPECT_EQ(readJsonFile(dir / "sub" / "doc.json", "test", needsList), doc);
    EXPECT_TRUE(errors.lines().empty());
}

TEST(JsonFileTest, UnreadableOrRejectedDocumentsAreMovedAsideWithAnError) {
    const std::pair<const char*, const char*> cases[] = {
        {"cut.json", "{\"list\": [1,"},
        {"rejected.json", "{\"other\": 1}"},
        {"binary.json", "\x01\x02\xff"},
    };
    for (const auto& [name, text] : cases) {
        test::TempDir dir;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the read.
        std::ofstream(dir / name) << text;
        test::LogCapture errors;
        EXPECT_FALSE(readJsonFile(dir / name, "test", needsList)) << name;
        EXPECT_TRUE(errors.contains("unreadable")) << name;
        EXPECT_TRUE(setAside(dir, name)) << name;
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    }
}

TEST(JsonFileTest, FailedWriteIsLoggedAndKeepsTheOldDocument) {
    test::TempDir dir;
    Value old(Value::Dictionary{{"list", Value::array()}});
    ASSERT_TRUE(writeJsonFile(dir / "doc.json", old, "test"));
    setAtomicWriteFailureForTesting(true);
    test::LogCapture errors;
    EXPECT_FALSE(writeJsonFile(dir / "doc.json", Value(Value::Dictionary{{"list", Value(1)}}), "test"));
    // The failure switch outlives this test unless it is reset; the EXPECT above does not return
    // early, so this line is reached.
    setAtomicWriteFailureForTesting(false);
    EXPECT_TRUE(errors.contains("could not save"));
    EXPECT_EQ(readJsonFile(dir / "doc.json", "test"), old);
}

}  // namespace
}  // namespace qm
