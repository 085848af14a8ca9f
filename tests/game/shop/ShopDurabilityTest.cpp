// A purchase is credited once across restarts: the credit and the transaction's mark
// go to disk in one save before the store hears the transaction is finished. Real
// files: the sandbox store's queue and the player record in a data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FileUtil.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ShopEventListener.h"
#include "game/shop/ShopManager.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "libs/storekit/BRMStoreKit.h"
#include "platform/StoreCatalogue.h"
#include "platform/desktop/LocalStore.h"
#include "support/LogCapture.h"
#include "support/StoreKitTest.h"
#include "support/StoreTestSupport.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

struct CallbackListener : ShopEventListener {
    std::function<void()> onCompleted;
    void handleOnShopTransactionCompleted(const std::string&) override {
        if (onCompleted) onCompleted();
    }
    void handleOnShopTransactionFailed(const std::string&) override {}
};

class ShopDurabilityTest : public test::StoreKitTest {
protected:
    void SetUp() override {
        StoreKitTest::SetUp();
        launch();
    }
    void TearDown() override {
        ShopManager::reset();
        RecordsManager::resetSharedRecordsManager();
        StoreKitTest::TearDown();
    }
    // What a start of the game does with the store, the record and the shop.
    void launch() {
        ShopManager::reset();
        RecordsManager::resetSharedRecordsManager();
        localStore = std::make_shared<LocalStore>(StoreCatalogue::loadDefault(), LocalStore::defaultFile());
        localStore->setPolicy(LocalStore::Policy::Approve);
        installStore(localStore);
        record().load();
        ShopManager::sharedShopManager().load();
        drain();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    void buyCoins(std::shared_ptr<ShopEventListener> screen) {
        ShopManager::sharedShopManager().buyProductFromExternalSourceWithListener(test::kCoinPack, screen);
        drain();
    }
    static void copyFolder(const fs::path& from, const fs::path& to) {
        fs::remove_all(to);
        fs::copy(from, to, fs::copy_options::recursive);
    }

    std::shared_ptr<LocalStore> localStore;
};

// The game dies after the credit was saved and before the store finished the transaction.
TEST_F(ShopDurabilityTest, ACreditSavedButNotFinishedIsFinishedAtTheNextStartWithoutASecondCredit) {
    const fs::path data = dataDir->path() / "data";
    const fs::path atCrash = dataDir->path() / "at-crash";
    fs::create_directories(data);
    Paths::shared().setDataDir(data);
    launch();
    auto screen = std::make_shared<CallbackListener>();
    screen->onCompleted = [&] { copyFolder(data, atCrash); };  // the folder as a crash would leave it
    buyCoins(screen);
    ASSERT_TRUE(fs::exists(atCrash));
    EXPECT_EQ(record().money(), 200 + 720);

    copyFolder(atCrash, data);
    launch();
    ASSERT_EQ(localStore->transactions().empty(), true);  // offered again and finished at this start
    EXPECT_EQ(record().money(), 200 + 720);
    launch();
    EXPECT_EQ(record().money(), 200 + 720);
}

// The store approved, the record could not be written: the purchase waits in the store.
TEST_F(ShopDurabilityTest, AnApprovedPurchaseWhoseCreditWasNotSavedIsCreditedOnceLater) {
    const fs::path documents = Paths::shared().documents();
    fs::remove_all(documents);
    ASSERT_TRUE(atomicWriteFile(documents, "not a folder"));
    buyCoins(std::make_shared<CallbackListener>());
    ASSERT_EQ(localStore->transactions().size(), 1u);

    fs::remove(documents);
    fs::create_directories(documents);
    launch();
    EXPECT_TRUE(localStore->transactions().empty());
    EXPECT_EQ(record().money(), 200 + 720);
    EXPECT_EQ(record().creditedTransactions().size(), 1u);
    launch();
    EXPECT_EQ(record().money(), 200 + 720);
}

TEST_F(ShopDurabilityTest, ACreditedListThatIsNotAListOfTextsIsReadAsEmpty) {
    buyCoins(std::make_shared<CallbackListener>());
    Value stored = record().toDictionary();
    stored.set("creditedTransactions", Value(Value::Array{Value("1000000001"), Value(7)}));
    auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
    ASSERT_TRUE(saver->saveObjectWithKey(stored, RecordsManager::kRecordKey));
    test::LogCapture log;
    RecordsManager::resetSharedRecordsManager();
    record().load();
    EXPECT_TRUE(record().creditedTransactions().empty());
    EXPECT_TRUE(log.contains("creditedTransactions"));
    EXPECT_EQ(record().money(), 200 + 720);
}

}  // namespace
}  // namespace qm
