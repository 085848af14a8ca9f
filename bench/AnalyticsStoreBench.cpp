/*
 * Times the analytics store from three sides: inserting records, staging a batch and reading it
 * back as one upload body, and building the record text alone. The store benchmarks work on a
 * scratch folder that becomes the shared data folder before the database is created. Setting up,
 * emptying and removing the store happen outside the timed stretches, so the figures hold only the
 * work under test.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Paths.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "libs/analytics/LarkAnalyticsRecords.h"

namespace {
namespace fs = std::filesystem;
using qm::LarkAnalyticsDatabase;
using qm::LarkAnalyticsRecords;

constexpr int kEvents = 10000;

// A data folder of its own, removed afterwards, so every run starts from a new store file.
class ScratchStore {
public:
    ScratchStore() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the string
        // holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "qm-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        // Comes before the database is created, so that the store lands in this folder and not in
        // the usual one.
        qm::Paths::shared().setDataDir(folder_);
        db = std::make_unique<LarkAnalyticsDatabase>();
    }
    ~ScratchStore() {
        // Members outlive the destructor's body, so without this reset the database would still be
        // open while its folder is deleted.
        db.reset();
        // With an error code the removal reports a failure instead of throwing out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(folder_, ec);
        qm::Paths::reset();
    }
    std::unique_ptr<LarkAnalyticsDatabase> db;

private:
    fs::path folder_;
};

// A typical event record: a name, a few attributes, one custom dimension.
std::string sampleRecord(int i) {
    LarkAnalyticsRecords::EventValues v;
    v.uuid = LarkAnalyticsDatabase::randomUUID();
    v.appKey = "com-quietmeridian-free";
    v.sessionUUID = "5E55A0B8-6C1B-4E0A-9C57-3F2B8E1D4A77";
    v.name = "Mission_Complete";
    // Records differ by index: 7 gives time 1700000007 and mission 7 % 5 + 1 = 3.
    v.time = 1700000000 + i;
    v.dimensions.custom[3] = "gold";
    v.attributes = qm::Value::Dictionary{{"chapter", 4}, {"mission", i % 5 + 1}, {"weapon", "silenced"}};
    return LarkAnalyticsRecords::eventRecord(v);
}

// Each event in its own statement, as the session stores them as they are tagged.
void BM_StoreTenThousandSingleInserts(benchmark::State& state) {
    // Built once, outside the timing, so every row carries the same text and UUID and only the
    // inserts are measured.
    std::string record = sampleRecord(1);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ScratchStore>();
        state.ResumeTiming();
        for (int i = 0; i < kEvents; ++i) {
            if (!store->db->addEventWithBlobString(record)) state.SkipWithError("insert failed");
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_StoreTenThousandSingleInserts)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same events inside one named savepoint.
void BM_StoreTenThousandInsertsInASavepoint(benchmark::State& state) {
    std::string record = sampleRecord(1);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ScratchStore>();
        state.ResumeTiming();
        // The release below must name the same savepoint; both calls are timed, so the cost of
        // closing it counts too.
        store->db->beginTransaction("bench_fill");
        for (int i = 0; i < kEvents; ++i) {
            if (!store->db->addEventWithBlobString(record)) state.SkipWithError("insert failed");
        }
        store->db->releaseTransaction("bench_fill");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_StoreTenThousandInsertsInASavepoint)->Unit(benchmark::kMillisecond);

// Stages 10,000 stored events under one header and reads the upload body back.
void BM_StageAndFetchABatchOfTenThousand(benchmark::State& state) {
    // One store serves all iterations, unlike the insert benchmarks, so each pass has to clear
    // what it uploaded before the next one fills it again.
    ScratchStore store;
    for (auto _ : state) {
        state.PauseTiming();
        store.db->beginTransaction("bench_fill");
        for (int i = 0; i < kEvents; ++i) store.db->addEventWithBlobString(sampleRecord(i));
        store.db->releaseTransaction("bench_fill");
        state.ResumeTiming();
        // Filled in by the header insert; staging needs it to tie the waiting events to that
        // header, so the order of these calls matters.
        int64_t rowId = 0;
        store.db->addHeaderWithSequenceNumberBlobStringRowId(2, "{\"seq\":2}\n", &rowId);
        store.db->stageEventsForUpload(rowId);
        std::string body = store.db->uploadBlobString();
        benchmark::DoNotOptimize(body.data());
        state.PauseTiming();
        store.db->deleteUploadedData();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_StageAndFetchABatchOfTenThousand)->Unit(benchmark::kMillisecond);

// Builds event records: the text work done for every tagged event.
void BM_BuildEventRecord(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sampleRecord(i++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildEventRecord);

}  // namespace
