/*
 * Checks where LarkSecureUDID gets its identifier, where it keeps it and when it tries again. The
 * tests drive it through replaceable sources, the fixture's secureStore and simulated time on the
 * main RunLoop, so no real seconds pass. A new launch is imitated by reset(), which drops the
 * shared instance while the stored data stays.
 */
#include "libs/filesaver/LarkSecureUDID.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/UserDefaults.h"
#include "platform/Platform.h"
#include "platform/headless/FixedDevice.h"
#include "support/SaverTestSupport.h"

namespace qm {
namespace {

using Item = std::pair<std::string, std::string>;
// The key under which the identifier is kept; tests seed the store through it as well as read it
// back.
const Item kItem{"Devices", "deviceId"};

class LarkSecureUDIDTest : public test::SaverTest {};

TEST_F(LarkSecureUDIDTest, FirstIdentifierIsAnUpperCaseUuidKeptInTheSecureStore) {
    auto id = LarkSecureUDID::identifier();
    ASSERT_TRUE(id);
    // The fixed 4 and the [89AB] are the version and variant digits of a random UUID; regex_match
    // must cover the whole string, so stray characters fail too.
    EXPECT_TRUE(std::regex_match(*id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << *id;
    EXPECT_EQ(secureStore->items[kItem], *id);
    EXPECT_EQ(LarkSecureUDID::sharedLarkSecureUDID().currentIdentifier(), *id);

    // A new process (fresh instance) finds the same identifier.
    LarkSecureUDID::reset();
    EXPECT_EQ(LarkSecureUDID::identifier(), id);
    // Still one write after two lookups: the second instance read the item instead of storing it
    // again.
    EXPECT_EQ(secureStore->writes, 1);
}

TEST_F(LarkSecureUDIDTest, VendorIdentifierStaysTheSameForAnInstallation) {
    auto first = LarkSecureUDID::sharedLarkSecureUDID().uniqueIdentifier();
    ASSERT_TRUE(first);
    EXPECT_EQ(LarkSecureUDID::sharedLarkSecureUDID().uniqueIdentifier(), first);
    // A later launch reads the same defaults file.
    UserDefaults::reset();
    LarkSecureUDID::reset();
    EXPECT_EQ(LarkSecureUDID::sharedLarkSecureUDID().uniqueIdentifier(), first);
}

TEST_F(LarkSecureUDIDTest, StoredIdentifierWinsOverTheVendorsAndIsNotRewritten) {
    secureStore->items[kItem] = "STORED-ID";
    // The vendor offers a different value, so the result shows which source won.
    LarkSecureUDID::setVendorIdentifierSource([] { return std::optional<std::string>("VENDOR-ID"); });
    EXPECT_EQ(LarkSecureUDID::identifier(), "STORED-ID");
    EXPECT_EQ(secureStore->writes, 0);
}

TEST_F(LarkSecureUDIDTest, KnownIdentifierIgnoresLaterStoreChanges) {
    secureStore->items[kItem] = "FIRST";
    ASSERT_EQ(LarkSecureUDID::identifier(), "FIRST");
    // With no reset() in between, the same instance answers from what it already holds.
    secureStore->items[kItem] = "SECOND";
    EXPECT_EQ(LarkSecureUDID::identifier(), "FIRST");
}

TEST_F(LarkSecureUDIDTest, WithoutAnIdentifierItRetriesEverySecondUntilOneIsFound) {
    int asked = 0;
    std::optional<std::string> vendor;
    LarkSecureUDID::setVendorIdentifierSource([&] {
        ++asked;
        return vendor;
    });
    EXPECT_FALSE(LarkSecureUDID::identifier());
    EXPECT_FALSE(LarkSecureUDID::identifier());  // asking again adds no second retry chain
    // Only differences from this count are checked, so it doesn't matter how often the two calls
    // above asked.
    int askedBefore = asked;

    RunLoop::main().advance(1.0);
    // A second retry chain would make this +2.
    EXPECT_EQ(asked, askedBefore + 1);
    RunLoop::main().advance(1.0);
    EXPECT_EQ(asked, askedBefore + 2);

    vendor = "LATE-ID";
    RunLoop::main().advance(1.0);
    EXPECT_EQ(LarkSecureUDID::sharedLarkSecureUDID().currentIdentifier(), "LATE-ID");
    EXPECT_EQ(secureStore->items[kItem], "LATE-ID");
    int askedWhenFound = asked;
    // Retries still running would ask about five more times here.
    RunLoop::main().advance(5.0);
    EXPECT_EQ(asked, askedWhenFound);  // retries stop
}

TEST_F(LarkSecureUDIDTest, IdentifierThatCannotBeKeptIsNotUsed) {
    secureStore->refuseWrites = true;
    // The refused write alone causes this failure, and the retry it leaves behind succeeds a
    // second later.
    EXPECT_FALSE(LarkSecureUDID::identifier());
    secureStore->refuseWrites = false;
    RunLoop::main().advance(1.0);
    auto id = LarkSecureUDID::sharedLarkSecureUDID().currentIdentifier();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(secureStore->items[kItem], id);
}

TEST_F(LarkSecureUDIDTest, WithoutAVendorIdentifierTheSharedServiceIsAskedForOurDomain) {
    // An empty vendor answer makes the lookup fall through to the shared service.
    LarkSecureUDID::setVendorIdentifierSource([] { return std::optional<std::string>(); });
    std::string domain, key;
    LarkSecureUDID::setSharedIdentifierService([&](const std::string& d, const std::string& k) {
        domain = d;
        key = k;
        return std::optional<std::string>("shared-identifier");
    });
    EXPECT_EQ(LarkSecureUDID::identifier(), "shared-identifier");
    EXPECT_EQ(domain, LarkSecureUDID::bundleIdentifier());
    EXPECT_EQ(key, Settings::shared().getString("secureUDID.sharedIdentifierKey"));
    EXPECT_EQ(key, "quietRiverStone#_underMoonlight@bayside*?");
}

TEST_F(LarkSecureUDIDTest, BundleIdentifierDomainHasTwoUnderscoresBeforeDomainkey) {
    auto device = std::make_shared<FixedDevice>();
    device->setBundleIdentifier("com.quietmeridian.free");
    Platform::shared().device = device;
    EXPECT_EQ(LarkSecureUDID::bundleIdentifier(), "com.quietmeridian.free__domainkey");
}

}  // namespace
}  // namespace qm
