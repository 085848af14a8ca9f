#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Paths.h"
#include "game/records/RecordsManager.h"
#include "libs/chat/Contact.h"

namespace {

// A record the size a long-time player has: every chapter played, 20 friends,
// a few unsettled duels, half the missions done.
class PlayedRecord {
public:
    PlayedRecord() {
        dir_ = std::filesystem::temp_directory_path() / ("qm-records-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        qm::Paths::shared().setDataDir(dir_);
        auto& r = qm::RecordsManager::sharedRecordsManager();
        r.reset();
        for (auto& chapter : r.chapters()) {
            chapter->setNStars(2);
            chapter->setIsUnlocked(true);
            chapter->setRewarded1(true);
            chapter->setRewarded2(true);
        }
        for (int i = 0; i < 20; ++i) {
            auto c = qm::Contact::contactWithId("G:" + std::to_string(100000 + i));
            c->setName("Friend " + std::to_string(i));
            c->setNick("friend" + std::to_string(i));
            c->setPicture("https://pictures.invalid/" + std::to_string(i) + ".png");
            r.addContact(c);
        }
        for (int i = 0; i < 5; ++i)
            r.multiplayer_pending_matchs().push_back(qm::Value(qm::Value::Dictionary{
                {"friendID", "G:1"}, {"friendScore", 3}, {"playerID", "G:2"}, {"playerTrophies", 1200}, {"result", 1}}));
        r.setAchievement_ponzi(true);
        r.setAlreadyPlayed_kaldo(true);
        r.save();
    }
    ~PlayedRecord() {
        qm::RecordsManager::resetSharedRecordsManager();
        qm::Paths::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

// The game saves the whole record after almost every change.
void BM_RecordsManagerSave(benchmark::State& state) {
    PlayedRecord played;
    auto& r = qm::RecordsManager::sharedRecordsManager();
    for (auto _ : state) {
        r.setMoney(r.money() + 1);
        if (!r.save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_RecordsManagerSave)->Unit(benchmark::kMicrosecond);

// The record made into the bytes of its file (the dictionary, then the keyed archive).
void BM_RecordEncode(benchmark::State& state) {
    PlayedRecord played;
    auto& r = qm::RecordsManager::sharedRecordsManager();
    size_t bytes = 0;
    for (auto _ : state) {
        r.setMoney(r.money() + 1);
        bytes = qm::KeyedArchive::archive(r.toDictionary()).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_RecordEncode)->Unit(benchmark::kMicrosecond);

// What a save is held against: the same bytes written atomically (temporary
// file, fsync, rename, fsync of the folder), with nothing else around it.
void BM_RawAtomicWriteOfTheRecord(benchmark::State& state) {
    PlayedRecord played;
    const std::string bytes = qm::KeyedArchive::archive(qm::RecordsManager::sharedRecordsManager().toDictionary());
    const auto target = qm::Paths::shared().documents() / "raw-write.plist";
    for (auto _ : state)
        if (!qm::atomicWriteFile(target, bytes)) state.SkipWithError("write failed");
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_RawAtomicWriteOfTheRecord)->Unit(benchmark::kMicrosecond);

// Once per launch.
void BM_RecordsManagerLoad(benchmark::State& state) {
    PlayedRecord played;
    auto& r = qm::RecordsManager::sharedRecordsManager();
    for (auto _ : state) {
        r.load();
        benchmark::DoNotOptimize(r.money());
    }
}
BENCHMARK(BM_RecordsManagerLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
