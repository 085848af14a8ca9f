// Coin packs bought while the game is killed at varied moments: every pack the store
// took is credited exactly once in the end, and never finished without its credit.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/JsonFile.h"
#include "core/Paths.h"
#include "core/Value.h"
#include "game/records/RecordsManager.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "support/TestSupport.h"

// POSIX leaves this declaration to the program. It stands outside the namespaces because inside qm
// it would name another variable.
extern char** environ;

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCoinPack = "quietmeridian.kelptide.stuffedwallet";
// With three packs in each of 30 runs, 90 packs are bought in all.
constexpr int kRuns = 30;
constexpr int kPacksPerRun = 3;

// Starts the game headless on the data folder with the sandbox store approving every
// payment; its output is dropped. The pid, or -1.
pid_t startGame(const fs::path& data, int frames) {
    // Both string vectors must be complete before the pointers below are taken, since a later push
    // could reallocate and leave argv or envp dangling.
    std::vector<std::string> arguments = {QM_EXECUTABLE, "--headless", "--data-dir", data.string(), "--frames",
                                          std::to_string(frames)};
    std::vector<std::string> environment = {"QM_NTP_HOSTS=[]", "QM_STORE_HEADLESSBACKEND=local",
                                            "QM_STORE_PAYMENTPOLICY=approve"};
    // The inherited variables come after the three set here, so a lookup that takes the first
    // match finds the test's values.
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : arguments) argv.push_back(a.data());
    for (auto& e : environment) envp.push_back(e.data());
    // posix_spawn finds the end of each array by its null pointer.
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are opened on /dev/null in the child only; the test's own output stays
    // as it is.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number on failure and may leave pid unspecified, so it is set
    // back to -1.
    if (posix_spawn(&pid, QM_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Payments the player made in the run before, still on their way through the store.
void addPurchases(const fs::path& storeFile, int run) {
    // Transactions that a killed run left in the file are kept and the new ones added behind them;
    // a missing file starts as an empty dictionary.
    Value root = readJsonFile(storeFile, "test").value_or(Value::dictionary());
    if (!root["transactions"].isArray()) root.set("transactions", Value::array());
    if (!root["owned"].isArray()) root.set("owned", Value::array());
    Value list = root["transactions"];
    for (int k = 0; k < kPacksPerRun; ++k) {
        Value t = Value::dictionary();
        // Run 2 with k = 1 gives 7700000000000021. The factor 10 keeps the identifiers unique
        // while a run has at most ten packs, and the test builds the same strings for its bought
        // set.
        t.set("transactionIdentifier", std::to_string(7700000000000000LL + run * 10 + k));
        t.set("state", "purchasing");
        t.set("productIdentifier", kCoinPack);
        t.set("quantity", 1);
        t.set("transactionDate", 0.0);
        list.push(t);
    }
    root.set("transactions", list);
    root.set("version", 1);
    ASSERT_TRUE(writeJsonFile(storeFile, root, "test"));
}

// What the disk holds after a run: the player's record gives money and credited, the store's file
// gives unfinished.
struct Stored {
    int money = 0;
    std::set<std::string> credited;
    std::set<std::string> unfinished;
};

Stored readStored(const fs::path& storeFile) {
    Stored s;
    auto saver = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeFile, false);
    std::optional<Value> record = saver->recoverObjectWithKey(RecordsManager::kRecordKey);
    // A run killed before it saved a record leaves none to read; 200 is the balance the checks
    // count from.
    s.money = record && (*record)["money"].isNumber() ? int((*record)["money"].asInt()) : 200;
    if (record)
        for (const Value& id : (*record)["creditedTransactions"].asArray()) s.credited.insert(id.asString());
    if (auto store = readJsonFile(storeFile, "test"))
        for (const Value& t : (*store)["transactions"].asArray()) s.unfinished.insert(t["transactionIdentifier"].asString());
    return s;
}

TEST(PurchaseKillTest, CoinPacksBoughtUnderSigkillAreEachCreditedOnce) {
    test::TempDir dir;
    Paths::shared().setDataDir(dir.path());
    const fs::path storeFile = Paths::shared().applicationSupport() / "store.json";
    // The fixed seed repeats the same delays in every test run, though where in the game's work a
    // kill lands still depends on the machine.
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> delayMs(0, 900);
    std::set<std::string> bought;
    int killedBetweenCreditAndFinish = 0;

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        addPurchases(storeFile, run);
        for (int k = 0; k < kPacksPerRun; ++k) bought.insert(std::to_string(7700000000000000LL + run * 10 + k));
        const pid_t pid = startGame(dir.path(), 100000);
        // This must stop the test before the kill: with pid -1, kill would signal every process
        // the user may signal.
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        // Waiting reaps the child and makes sure it is gone before its files are read.
        int status = 0;
        ::waitpid(pid, &status, 0);

        const Stored s = readStored(storeFile);
        // Money and the credited identifiers must reach the disk together: two credited packs mean
        // 200 + 1440 = 1640, whatever moment the kill came.
        EXPECT_EQ(s.money, 200 + 720 * int(s.credited.size()));
        // A bought pack missing from the store's list counts as finished, and then its credit must
        // already be in the record.
        for (const std::string& id : bought)
            if (!s.unfinished.count(id)) { EXPECT_TRUE(s.credited.count(id)) << id << " finished without its credit"; }
        // Credited but not yet finished is a permitted state, so it is counted and not failed; the
        // next start must then finish the pack without paying again.
        for (const std::string& id : s.credited)
            if (s.unfinished.count(id)) ++killedBetweenCreditAndFinish;
    }

    // A last start that is let run: everything left is delivered, nothing twice.
    const pid_t pid = startGame(dir.path(), 60);
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This run must end by itself with code 0; a death by signal fails the first half.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Stored s = readStored(storeFile);
    EXPECT_TRUE(s.unfinished.empty());
    // A set cannot show a pack credited twice, so the balance below does: 200 + 720 * 90 = 65000.
    EXPECT_EQ(s.credited, bought);
    EXPECT_EQ(s.money, 200 + 720 * kRuns * kPacksPerRun);
    std::printf("credited purchases found still unfinished after a kill: %d (in %d kills)\n", killedBetweenCreditAndFinish, kRuns);
    Paths::reset();
}

}  // namespace
}  // namespace qm
