// What a level portal costs the main thread, against doing the disk work in place.
#include "engine/store/store.h"
#include "engine/store/store_file.h"
#include "engine/store/store_format.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

namespace {

using namespace vorgo;
namespace fs = std::filesystem;

// The keys a portal passage writes, in its order: spawn, level, seven items, twelve world flags.
const char* const kPortalKeys[] = {
    "PortalIndex",     "levelmanager",          "GarageKey",       "CrowBar",        "HairPin",
    "Canister",        "GardenScissors",        "DamagedHand",     "MysteryKey",     "ClosetFalled",
    "OwnerRoomOpened", "StairAtticDowned",      "VorgoReleased",   "VorgoReleased1", "WindowStone",
    "CarEscaped",      "AfterCrashScenePlayed", "CloseBoardsItem", "BridgeBoards",   "VorgoArea",
    "BirdHouseOpened",
};

// A store about as full as the game's: 59 keys.
void fillLikeTheGame(Store& store) {
    for (const char* key : kPortalKeys)
        store.setInt(key, 0);
    for (int n = 0; n < 23; ++n)
        store.setInt(n ? "CollectIndex" + std::to_string(n) : "CollectIndex", 0);
    for (const char* key :
         {"newGameStarted", "BonusLevelSave", "BonusLevelSave2", "musicIndex", "recordCounter",
          "KilledDuckRecord", "WakeUpScene", "BandageCutted", "FenceCloset", "DungeonSave", "Language",
          "checkDeviceLanguage", "AttackVorgoDungeon", "DungeonAnswInteresting"})
        store.setInt(key, 0);
    store.setFloat("looksens", 0.5f);
}

class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "vorgo-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void portalBurst(Store& store, int32_t value) {
    for (const char* key : kPortalKeys) {
        store.setInt(key, value);
        store.flush();
    }
}

// One passage with the writer idle beforehand, as in the game: only the burst is timed.
void BM_PortalBurst(benchmark::State& state) {
    BenchFolder folder;
    auto store = Store::openFile(folder.path(), nullptr);
    fillLikeTheGame(*store);
    store->flush();
    store->waitIdle();
    int32_t value = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        portalBurst(*store, ++value);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        store->waitIdle();
    }
}
BENCHMARK(BM_PortalBurst)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Bursts back to back while the writer is still busy with the previous ones.
void BM_PortalBurstWriterBusy(benchmark::State& state) {
    BenchFolder folder;
    auto store = Store::openFile(folder.path(), nullptr);
    fillLikeTheGame(*store);
    int32_t value = 0;
    for (auto _ : state)
        portalBurst(*store, ++value);
    store->waitIdle();
}
BENCHMARK(BM_PortalBurstWriterBusy)->Unit(benchmark::kMicrosecond);

// The reference: one synchronous temp-write, fsync, rename, folder-fsync cycle of the same store.
void BM_SyncReplaceCycle(benchmark::State& state) {
    BenchFolder folder;
    auto store = Store::inMemory();
    fillLikeTheGame(*store);
    const fs::path file = Store::filePathIn(folder.path());
    for (auto _ : state) {
        if (auto error = replaceFileAtomically(file, encodeStoreFile(store->entries())))
            state.SkipWithError(error->c_str());
    }
}
BENCHMARK(BM_SyncReplaceCycle)->Unit(benchmark::kMicrosecond);

// Encoding alone, which the writer thread does once per snapshot it writes.
void BM_EncodeSnapshot(benchmark::State& state) {
    auto store = Store::inMemory();
    fillLikeTheGame(*store);
    const StoreEntries entries = store->entries();
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeStoreFile(entries));
}
BENCHMARK(BM_EncodeSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace
