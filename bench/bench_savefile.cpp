// Saving the game: the two save records (about 300 fields each, with their per-character
// arrays) written to the save file with fsync, as every change in the game does.
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/SaveFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

engine::Json MakeRecord(int fields, int seed) {
    engine::Json r = engine::Json::object();
    for (int i = 0; i < fields; ++i) {
        const std::string name = "field_" + std::to_string(i);
        switch (i % 6) {
            case 0: {
                engine::Json arr = engine::Json::array();
                for (int k = 0; k < 50; ++k) arr.push_back((k * 31 + seed) % 1000);
                r[name] = std::move(arr);
                break;
            }
            case 1: r[name] = "\xD8\xA8\xD8\xA7\xD8\xB2\xDB\x8C\xDA\xA9\xD9\x86 " + std::to_string(i + seed); break;
            case 2: r[name] = 0.25 * i + seed; break;
            case 3: r[name] = (i + seed) % 2 == 0; break;
            case 4: r[name] = "2026-12-26T06:24:19.0000000+03:30"; break;
            default: r[name] = i * 1000 + seed; break;
        }
    }
    return r;
}

void BM_SaveTwoRecords(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / ("velkara-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::SaveFile save(dir / "save.json");
    save.Load();
    const engine::Json data = MakeRecord(286, 1);
    const engine::Json data2 = MakeRecord(169 + 131, 2);  // about 300 fields like the first
    int tick = 0;
    for (auto _ : state) {
        engine::Json d = data;
        d["field_5"] = ++tick;  // a change per save, as in play
        save.Set("Data", std::move(d));
        save.Set("Data2", data2);
        if (!save.Save()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(save.FilePath()));
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SaveTwoRecords)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
