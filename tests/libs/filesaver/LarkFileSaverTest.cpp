/*
 * Tests LarkFileSaver over its two back ends, a file in Documents and the user defaults, each with
 * and without enciphering. The parameterised tests run the same rules over all four combinations,
 * often writing with one saver and reading with another to show what was really stored.
 * Enciphering depends on the device identifier, which the fixture places in the secure store
 * before each test. The remaining tests cover matters of one back end, such as file names, damaged
 * files and failed writes, and the exact cipher text.
 */
#include "libs/filesaver/LarkFileSaver.h"

#include <gtest/gtest.h>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Paths.h"
#include "core/UserDefaults.h"
#include "libs/filesaver/LarkSaveToFile.h"
#include "libs/filesaver/LarkSecureUDID.h"
#include "support/SaverTestSupport.h"

namespace qm {
namespace {

// The expected cipher texts further down were made with this identifier, so changing it means
// computing them anew.
constexpr const char* kDeviceId = "0F3C6A2E-1111-4222-8333-444455556666";

// One value of each kind a save has to carry: integer, fraction, boolean, text, date, raw bytes,
// and an array that holds an empty dictionary. The fraction of the date and the zero byte in the
// data show up any loss on the way.
Value sampleRecord() {
    Value record = Value::dictionary();
    record.set("money", 1250);
    record.set("ratio", 0.75);
    record.set("tutorialDone", true);
    record.set("name", "Meridian");
    record.set("lastPlayed", Value::Date{789000000.5});
    record.set("blob", Value::Data{0, 1, 2, 250});
    Value chapters = Value::array();
    chapters.push(3);
    chapters.push(Value::dictionary());
    record.set("chapters", chapters);
    return record;
}

// Takes two hex digits per byte, so "0774" gives the bytes 0x07 and 0x74. An odd digit at the end
// is ignored, and a character that is no hex digit can make std::stoi throw.
Value::Data bytesOf(const std::string& hex) {
    Value::Data out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

class LarkFileSaverTest : public test::SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        // Placed after the base set-up and before any saver is used, so that enciphering finds
        // this identifier and does not need to make one.
        secureStore->items[{"Devices", "deviceId"}] = kDeviceId;
    }
};

// fileType 1 stores in a file and 0 in the user defaults; crypto adds enciphering on top of
// either.
struct Form {
    int32_t fileType;
    bool crypto;
};

class LarkFileSaverFormTest : public LarkFileSaverTest, public ::testing::WithParamInterface<Form> {};

TEST_P(LarkFileSaverFormTest, RoundTripsARecord) {
    LarkFileSaver saver(GetParam().fileType, GetParam().crypto);
    ASSERT_TRUE(saver.saveObjectWithKey(sampleRecord(), "recordsManager"));
    // A fresh saver reads the back end again: nothing is cached.
    LarkFileSaver reader(GetParam().fileType, GetParam().crypto);
    auto back = reader.recoverObjectWithKey("recordsManager");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sampleRecord());
}

TEST_P(LarkFileSaverFormTest, NeverSavedKeyIsNothing) {
    LarkFileSaver saver(GetParam().fileType, GetParam().crypto);
    std::string error = "untouched";
    EXPECT_FALSE(saver.recoverObjectWithKey("neverSaved", &error));
    EXPECT_EQ(error, "untouched");  // a missing key is no error
    EXPECT_TRUE(loggedErrors().empty());
}

TEST_P(LarkFileSaverFormTest, EncipheredFormIsPlainDataToAPlainSaver) {
    LarkFileSaver writer(GetParam().fileType, true);
    ASSERT_TRUE(writer.saveObjectWithKey(sampleRecord(), "k"));
    auto raw = LarkFileSaver(GetParam().fileType, false).recoverObjectWithKey("k");
    ASSERT_TRUE(raw);
    ASSERT_TRUE(raw->isData());
    // The layers come off in reverse order: the saver archives the record, enciphers the archive,
    // and hands the result to the back end as data. Decrypting therefore gives an archive and not
    // yet the record.
    auto plain = LarkFileSaver::decryptData(raw->asData());
    ASSERT_TRUE(plain);
    auto inner = KeyedArchive::unarchive(std::string(plain->begin(), plain->end()));
    ASSERT_TRUE(inner);
    EXPECT_EQ(*inner, sampleRecord());
}

TEST_P(LarkFileSaverFormTest, PlainFormIsNothingToAnEncipheringSaver) {
    ASSERT_TRUE(LarkFileSaver(GetParam().fileType, false).saveObjectWithKey(sampleRecord(), "k"));
    std::string error;
    // An existing value in the wrong form is an error with a reason, unlike a missing key, which
    // leaves the error text alone.
    EXPECT_FALSE(LarkFileSaver(GetParam().fileType, true).recoverObjectWithKey("k", &error));
    EXPECT_FALSE(error.empty());
    // The plain form is still there for a plain saver.
    EXPECT_EQ(LarkFileSaver(GetParam().fileType, false).recoverObjectWithKey("k"), sampleRecord());
}

TEST_P(LarkFileSaverFormTest, AnotherDevicesKeyReadsNothing) {
    ASSERT_TRUE(LarkFileSaver(GetParam().fileType, true).saveObjectWithKey(sampleRecord(), "k"));
    secureStore->items[{"Devices", "deviceId"}] = "A-DIFFERENT-DEVICE";
    // The identifier is changed in the store first and then reset, so that the next use picks up
    // the new one and derives a different key.
    LarkSecureUDID::reset();
    EXPECT_FALSE(LarkFileSaver(GetParam().fileType, true).recoverObjectWithKey("k"));
}

TEST_P(LarkFileSaverFormTest, SavingNothingFailsAndKeepsTheEarlierValue) {
    LarkFileSaver saver(GetParam().fileType, GetParam().crypto);
    ASSERT_TRUE(saver.saveObjectWithKey(Value("first"), "k"));
    // A null value is refused before it can replace anything, so the first value is still read
    // back.
    EXPECT_FALSE(saver.saveObjectWithKey(Value(), "k"));
    EXPECT_EQ(saver.recoverObjectWithKey("k"), Value("first"));
}

TEST_P(LarkFileSaverFormTest, WithoutADeviceIdentifierEncipheringFails) {
    secureStore->items.clear();
    secureStore->refuseWrites = true;  // no identifier can be kept
    LarkSecureUDID::reset();
    LarkFileSaver saver(GetParam().fileType, true);
    EXPECT_FALSE(saver.saveObjectWithKey(sampleRecord(), "k"));
    // Read with a plain saver, which would return whatever had been stored. Finding nothing shows
    // that the failed save left neither cipher text nor the plain record behind.
    EXPECT_FALSE(LarkFileSaver(GetParam().fileType, false).recoverObjectWithKey("k"));
}

INSTANTIATE_TEST_SUITE_P(Forms, LarkFileSaverFormTest,
                         ::testing::Values(Form{1, false}, Form{1, true}, Form{0, false}, Form{0, true}),
                         [](const auto& info) {
                             // Gives names such as FileEnciphered and UserDefaultsPlain.
                             // GoogleTest requires them to be unique and to consist of letters,
                             // digits and underscores.
                             return std::string(info.param.fileType == 1 ? "File" : "UserDefaults") +
                                    (info.param.crypto ? "Enciphered" : "Plain");
                         });

TEST_F(LarkFileSaverTest, KeyNamesItsOwnFileInDocuments) {
    ASSERT_TRUE(LarkFileSaver(1, false).saveObjectWithKey(sampleRecord(), "abc"));
    auto path = Paths::shared().documents() / "abc.plist";
    EXPECT_EQ(LarkSaveToFile::filePath("abc"), path);
    auto bytes = readFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(KeyedArchive::unarchive(*bytes), sampleRecord());  // the root is the object itself
}

TEST_F(LarkFileSaverTest, UserDefaultsHoldThePlainObjectOrTheCipherText) {
    ASSERT_TRUE(LarkFileSaver(0, false).saveObjectWithKey(sampleRecord(), "plain"));
    ASSERT_TRUE(LarkFileSaver(0, true).saveObjectWithKey(sampleRecord(), "secret"));
    UserDefaults::reset();  // read what reached the disk
    EXPECT_EQ(UserDefaults::standard().objectForKey("plain"), sampleRecord());
    // A plain saver leaves the object itself in the defaults, but cipher text can only be held
    // there as data.
    EXPECT_TRUE(UserDefaults::standard().objectForKey("secret").isData());
}

TEST_F(LarkFileSaverTest, KeysThatAreNoFileNameAreRefused) {
    LarkFileSaver saver(1, false);
    for (const char* key : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_FALSE(saver.saveObjectWithKey(Value(1), key)) << key;
        // Reading is refused as well as writing, so a key cannot reach a file outside Documents in
        // either direction.
        EXPECT_FALSE(saver.recoverObjectWithKey(key)) << key;
    }
    EXPECT_FALSE(std::filesystem::exists(Paths::shared().documents().parent_path() / "escape.plist"));
}

TEST_F(LarkFileSaverTest, FileThatIsNoArchiveIsMovedAsideAndReadsNothing) {
    auto path = Paths::shared().documents() / "recordsManager.plist";
    // The second text is given a length of 10: the eight characters of bplist00 and two further
    // bytes, a binary plist header with no usable content. An empty file is damage too, not a
    // missing key.
    for (const std::string& junk : {std::string("not a plist at all"), std::string("bplist00\x01\x02", 10),
                                    std::string()}) {
        ASSERT_TRUE(atomicWriteFile(path, junk));
        std::string error;
        EXPECT_FALSE(LarkFileSaver(1, false).recoverObjectWithKey("recordsManager", &error));
        EXPECT_FALSE(error.empty());
        // Once moved aside, the file no longer blocks the key, and the next round of the loop
        // writes a new one at the same path.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(documentsStartingWith("recordsManager.plist.corrupt-").empty());
    EXPECT_FALSE(loggedErrors().empty());
}

// A save that is a link to nothing (its folders missing too) is damage: set aside, read as
// nothing with the reason, and the next save is a file of its own in Documents; nothing is
// made where the link pointed.
TEST_F(LarkFileSaverTest, ASaveThatIsALinkToNothingIsSetAsideAndTheNextSaveStaysInDocuments) {
    const auto elsewhere = Paths::shared().documents().parent_path() / "elsewhere";
    const auto path = Paths::shared().documents() / "recordsManager.plist";
    // Only the link is created. Neither elsewhere nor the folders below it exist, so following the
    // link fails.
    std::filesystem::create_symlink(elsewhere / "a" / "b" / "rec.plist", path);
    LarkFileSaver saver(1, false);
    std::string error;
    EXPECT_FALSE(saver.recoverObjectWithKey("recordsManager", &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    ASSERT_EQ(documentsStartingWith("recordsManager.plist.corrupt-").size(), 1u);
    EXPECT_FALSE(loggedErrors().empty());

    ASSERT_TRUE(saver.saveObjectWithKey(sampleRecord(), "recordsManager"));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    // Checked after the save: had it written through the link, the missing folders would have had
    // to be made here.
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_EQ(saver.recoverObjectWithKey("recordsManager"), sampleRecord());
}

TEST_F(LarkFileSaverTest, EncipheredDataThatAreNoArchiveReadNothing) {
    std::string notAnArchive = "just some text";
    auto sealed = LarkFileSaver::encryptData(Value::Data(notAnArchive.begin(), notAnArchive.end()));
    ASSERT_TRUE(sealed);
    // Storing the cipher text as data with a plain saver produces the form an enciphering saver
    // writes. Decryption then succeeds, and the read fails only at the step that unarchives the
    // result.
    ASSERT_TRUE(LarkFileSaver(1, false).saveObjectWithKey(Value(*sealed), "k"));
    EXPECT_FALSE(LarkFileSaver(1, true).recoverObjectWithKey("k"));
}

TEST_F(LarkFileSaverTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    LarkFileSaver saver(1, false);
    ASSERT_TRUE(saver.saveObjectWithKey(Value("old"), "k"));
    setAtomicWriteFailureForTesting(true);
    // The replacement has to be all or nothing: when the write fails, save returns false and the
    // earlier file is still whole.
    EXPECT_FALSE(saver.saveObjectWithKey(Value("new"), "k"));
    setAtomicWriteFailureForTesting(false);
    EXPECT_EQ(saver.recoverObjectWithKey("k"), Value("old"));
}

// AES-256-CBC, PKCS #7, zero IV, key = SHA-256 of the identifier's text, no header.
TEST_F(LarkFileSaverTest, CipherTextMatchesTheStoredFormat) {
    struct Case {
        std::string plain;
        std::string cipherHex;
    };
    // PKCS #7 adds at least one byte. The 14 characters of the first text fill up to one block of
    // 16 bytes, while the 16 characters of the last need a whole extra block and give 32.
    const Case cases[] = {
        {"Quiet Meridian", "07744832318acc3c6442aaadca446a8d"},
        {"", "7b66a631d64246ebc0ba85c08e2675ba"},
        {"0123456789abcdef", "afa2bd59a0fe73255068e759934a08f30370fb4ad5871a5c189d21b4b273fde4"},
    };
    for (const auto& c : cases) {
        Value::Data plain(c.plain.begin(), c.plain.end());
        // Encryption can be compared with fixed bytes because the same text and identifier give
        // the same cipher text each time. Files saved earlier stay readable only as long as these
        // pairs hold.
        EXPECT_EQ(LarkFileSaver::encryptData(plain), bytesOf(c.cipherHex)) << c.plain;
        EXPECT_EQ(LarkFileSaver::decryptData(bytesOf(c.cipherHex)), plain) << c.plain;
    }
}

TEST_F(LarkFileSaverTest, BadCipherTextDecryptsToNothing) {
    EXPECT_FALSE(LarkFileSaver::decryptData({}));
    EXPECT_FALSE(LarkFileSaver::decryptData(Value::Data(15, 7)));      // not a whole block
    // This is the first case's cipher text with its last byte changed from 8d to 8e. The change
    // garbles the whole block when it is deciphered, so the padding no longer fits.
    EXPECT_FALSE(LarkFileSaver::decryptData(bytesOf("07744832318acc3c6442aaadca446a8e")));  // bad padding
}

}  // namespace
}  // namespace qm
