// The inventory's heart clock on saves whose maximum is huge: restoring every due heart since
// the epoch (lost time absent) is one write and one post per heart, however many are due.
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "game/data/DataMgr.h"
#include "game/data/EncryptUtil.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A temporary writable path, removed at exit.
const std::string& workspace()
{
    static const struct Folder {
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "bench-hearts-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                std::abort();
            path = pattern + "/";
        }
        ~Folder() { std::filesystem::remove_all(path); }
        std::string path;
    } folder;
    return folder.path;
}

void restoreFromEpoch(benchmark::State& state)
{
    engine::setLogEnabled(false);
    engine::Clock::getInstance().setManual(1.7e9);
    engine::FileSystem::getInstance().setWritablePath(workspace());
    const std::string save = "{\"heart\": 0, \"max_heart_key\": " + std::to_string(state.range(0)) + "}";
    DataMgr* data = DataMgr::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        EncryptUtil::writeToFile(engine::Data::fromString(save), workspace() + data->getFile(), true);
        data->init();
        state.ResumeTiming();
        data->restoreHeart();
        benchmark::DoNotOptimize(data->getHeart());
    }
    state.counters["hearts"] = data->getHeart();
}

BENCHMARK(restoreFromEpoch)->Arg(10)->Arg(20000)->Arg(INT_MAX)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
