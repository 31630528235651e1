// Save and load of a typical dictionary (10 keys and a shop list of 8 items) against a raw
// write and read of the same bytes, so the format's own cost shows beside the file system's.

#include "GameFramework/SaveFileFormat.h"
#include "GameFramework/SaveFileStore.h"

#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Builds the same dictionary on every call, so the encode, store, load and raw benchmarks all work
// on identical content. The nine scalar entries and the list make up the ten keys. Item i costs
// 100 * (i + 1), so prices run from 100 to 800, and the flag is true for items 0, 3 and 6.
SaveData typical() {
    SaveData d;
    d.setEntry("levelsPlayed", 37);
    d.setEntry("buildIdx", 4);
    d.setEntry("playerFunds", 1250);
    d.setEntry("funds", 1250);
    d.setEntry("playerName", std::string("Player"));
    d.setEntry("playerSkinIdx", 2);
    d.setEntry("musicOn", true);
    d.setEntry("soundOn", false);
    d.setEntry("bestScore", 9120);
    ShopItemList items;
    for (int i = 0; i < 8; ++i) items.push_back({"Hat " + std::to_string(i), 100 * (i + 1), i % 3 == 0});
    d.setEntry("shopItems", std::move(items));
    return d;
}

// The process id in the name keeps two runs at the same time out of each other's files. Within one
// run the benchmarks share this path, and each removes it when done; creating a directory that
// already exists is not an error.
std::filesystem::path benchDir() {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("hat_bench_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

void rawWrite(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, bool sync) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A short write aborts the run, since timing fewer bytes would spoil the comparison. A failed
    // open ends here too, because writing to descriptor -1 returns -1.
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    if (sync) ::fsync(fd);
    ::close(fd);
}

void BM_EncodeInMemory(benchmark::State& state) {
    const SaveData d = typical();
    for (auto _ : state) benchmark::DoNotOptimize(writeSaveFile(d));
    // The extra encode that supplies the size runs after the timed loop, so it adds nothing to the
    // measured time.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * writeSaveFile(d).size()));
}
BENCHMARK(BM_EncodeInMemory);

void BM_DecodeInMemory(benchmark::State& state) {
    const std::vector<uint8_t> bytes = writeSaveFile(typical());
    std::string error;
    // Counting starts once the input bytes exist, so encoding them is left out of the allocations
    // per decode.
    const bench::AllocationCount allocations;
    for (auto _ : state) benchmark::DoNotOptimize(readSaveFile(bytes, error));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["allocs/decode"] = double(allocations.count()) / double(state.iterations());
}
BENCHMARK(BM_DecodeInMemory);

// The game's save: encode, temporary file, fsync, rename, directory fsync.
void BM_StoreSaveFile(benchmark::State& state) {
    const auto dir = benchDir();
    const SaveData d = typical();
    // The path stays the same, so the first pass creates the file and later ones replace it.
    for (auto _ : state) storeSaveFile(dir / "save.dat", d);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSaveFile)->Unit(benchmark::kMicrosecond);

// The floor for the same durability: write the same bytes in place and fsync.
void BM_RawWriteWithFsync(benchmark::State& state) {
    const auto dir = benchDir();
    const std::vector<uint8_t> bytes = writeSaveFile(typical());
    for (auto _ : state) rawWrite(dir / "raw.dat", bytes, true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RawWriteWithFsync)->Unit(benchmark::kMicrosecond);

// Without fsync the data may still be only in the page cache, so the gap to the synced variant is
// roughly the cost of reaching the disk.
void BM_RawWriteNoSync(benchmark::State& state) {
    const auto dir = benchDir();
    const std::vector<uint8_t> bytes = writeSaveFile(typical());
    for (auto _ : state) rawWrite(dir / "raw.dat", bytes, false);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RawWriteNoSync)->Unit(benchmark::kMicrosecond);

void BM_LoadSaveFile(benchmark::State& state) {
    const auto dir = benchDir();
    // Stored once before timing, so the loop measures loading alone.
    storeSaveFile(dir / "save.dat", typical());
    for (auto _ : state) benchmark::DoNotOptimize(loadSaveFile(dir / "save.dat"));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSaveFile)->Unit(benchmark::kMicrosecond);

void BM_RawRead(benchmark::State& state) {
    const auto dir = benchDir();
    const std::vector<uint8_t> bytes = writeSaveFile(typical());
    rawWrite(dir / "raw.dat", bytes, false);
    // Allocated once and reused, which leaves open, read and close, plus building the path, as the
    // timed work.
    std::vector<uint8_t> buffer(bytes.size());
    for (auto _ : state) {
        int fd = ::open((dir / "raw.dat").c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
        ::close(fd);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMicrosecond);

}  // namespace
