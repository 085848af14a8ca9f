// Saving and loading a player-record-sized dictionary (400 keys) through the
// file saver, plain and enciphered: what every change to the record costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "core/Paths.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "libs/filesaver/LarkSecureUDID.h"
#include "platform/Platform.h"
#include "platform/SecureStore.h"

namespace {

// Holds a single value in memory for all keys: get ignores its arguments, set replaces the value,
// and remove reports success but leaves it in place.
class BenchSecureStore : public qm::SecureStore {
public:
    std::optional<std::string> get(const std::string&, const std::string&) override { return id; }
    bool set(const std::string&, const std::string&, const std::string& value) override {
        id = value;
        return true;
    }
    bool remove(const std::string&, const std::string&) override { return true; }
    std::optional<std::string> id = "0F3C6A2E-1111-4222-8333-444455556666";
};

// The four value types take turns by index, 100 keys each: key4 is the integer 148, key5 the
// double 1.25, key6 true (6 divides by 3) and key7 the text "value 7".
qm::Value playerRecord() {
    qm::Value record = qm::Value::dictionary();
    for (int i = 0; i < 400; ++i) {
        std::string key = "key" + std::to_string(i);
        switch (i % 4) {
            case 0: record.set(key, i * 37); break;
            case 1: record.set(key, i * 0.25); break;
            case 2: record.set(key, i % 3 == 0); break;
            default: record.set(key, "value " + std::to_string(i)); break;
        }
    }
    return record;
}

struct Environment {
    Environment() {
        // The process id keeps two runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("qm-saver-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        qm::Paths::shared().setDataDir(dir);
        qm::Platform platform;
        platform.secureStore = std::make_shared<BenchSecureStore>();
        qm::Platform::install(platform);
        // Comes after the install, so that an identifier held from an earlier environment does not
        // carry over and the next lookup meets the bench store.
        qm::LarkSecureUDID::reset();
    }
    ~Environment() {
        qm::LarkSecureUDID::reset();
        qm::Platform::reset();
        qm::Paths::reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// The environment is declared before the saver, so it is set up first and torn down last. A range
// of 0 saves plain, 1 enciphered.
void BM_Save(benchmark::State& state) {
    Environment env;
    qm::LarkFileSaver saver(1, state.range(0) != 0);
    qm::Value record = playerRecord();
    for (auto _ : state) benchmark::DoNotOptimize(saver.saveObjectWithKey(record, "recordsManager"));
}

void BM_Load(benchmark::State& state) {
    Environment env;
    qm::LarkFileSaver saver(1, state.range(0) != 0);
    // Stores the record once, untimed, under the key the loop reads, so that each load has
    // something to recover.
    saver.saveObjectWithKey(playerRecord(), "recordsManager");
    for (auto _ : state) benchmark::DoNotOptimize(saver.recoverObjectWithKey("recordsManager"));
}

}  // namespace

BENCHMARK(BM_Save)->ArgName("enciphered")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->ArgName("enciphered")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
