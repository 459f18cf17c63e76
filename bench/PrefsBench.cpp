// Player prefs on a warm database: what one UserData property read or write costs (the game reads
// and writes a key per property access, with no cache in front of the store).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/PrefsDatabase.h"

namespace {

// A store in its own temporary folder, removed afterwards, holding a realistic number of keys.
class WarmPrefs {
public:
    WarmPrefs() {
        std::string pattern = (std::filesystem::temp_directory_path() / "catgetaway-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
        } else {
            folder_ = std::filesystem::temp_directory_path() / "catgetaway-bench";
        }
        prefs_ = std::make_unique<engine::PrefsDatabase>(folder_ / "prefs.sqlite");
        for (int i = 0; i < 60; ++i)
            prefs_->SetInt("key" + std::to_string(i), i);
        prefs_->SetString(
            "OrbFirebaseUserActive",
            R"({"UserActiveSession":3,"UserActiveDay":1,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})");
    }
    ~WarmPrefs() {
        prefs_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    engine::PrefsDatabase& prefs() { return *prefs_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::PrefsDatabase> prefs_;
};

void BM_PrefsGetInt(benchmark::State& state) {
    WarmPrefs warm;
    for (auto _ : state)
        benchmark::DoNotOptimize(warm.prefs().GetInt("key42", -1));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
    WarmPrefs warm;
    for (auto _ : state)
        benchmark::DoNotOptimize(warm.prefs().GetString("OrbFirebaseUserActive"));
}
BENCHMARK(BM_PrefsGetString);

// Each set is its own committed transaction (written through to the OS before it returns).
void BM_PrefsSetInt(benchmark::State& state) {
    WarmPrefs warm;
    int value = 0;
    for (auto _ : state)
        warm.prefs().SetInt("keyLevel", ++value);
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetMissingKey(benchmark::State& state) {
    WarmPrefs warm;
    for (auto _ : state)
        benchmark::DoNotOptimize(warm.prefs().GetInt("never-set", 1));
}
BENCHMARK(BM_PrefsGetMissingKey);

}  // namespace
