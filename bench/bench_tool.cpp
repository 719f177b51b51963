// qx580-tool on the large project, each figure beside its floor in the same run:
// - evaluate (the whole process: load, evaluate, 130 MB of JSON to a file) beside the numbers of
//   that output formatted with std::to_chars into one buffer and written to a file once;
// - the peak resident memory of dump beyond the tool's own footprint (its --help), beside the
//   file's size.

#include "Bench_child.h"
#include "Bench_project.h"

#include "curves/Builtin_tables.h"
#include "curves/Strength_curve2.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A home folder whose curve folder holds the unified curve made from the built-in tables.
const fs::path& Home() {
    static const fs::path home = [] {
        fs::path h = Bench::Folder() / "tool_home";
        Bench::Write_Unified_Curve(h);
        return h;
    }();
    return home;
}

std::vector<std::string> Tool(std::initializer_list<std::string> args) {
    std::vector<std::string> all{QX580_TOOL_PATH};
    all.insert(all.end(), args);
    return all;
}

void BM_Tool_Evaluate(benchmark::State& state) {
    const std::string project = Bench::Big_Project_File().string();
    const std::string home = Home().string();
    const fs::path out = Bench::Folder() / "evaluate.json";
    double cpu = 0;
    for (auto _ : state) {
        Bench::Child_Run run = Bench::Run_Child(Tool({"--home", home, "evaluate", project}), out);
        if (!run.Ok)
            state.SkipWithError("evaluate failed");
        state.SetIterationTime(run.Seconds);
        cpu += run.Cpu_Seconds;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["json_MB"] = double(fs::file_size(out)) / 1e6;
}
BENCHMARK(BM_Tool_Evaluate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

template <class T> void Put(std::string& buffer, T value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    buffer.append(text, result.ptr);
    buffer.push_back(',');
}

// The numbers evaluate prints for a component and its areas, in its order.
void Put_Component(std::string& b, const R_Component& c) {
    Put(b, c.Strength_Grade), Put(b, int(c.Pump_Tag)), Put(b, c.Depth_Avg_Index);
    Put(b, c.Strength_Avg), Put(b, c.Strength_Min), Put(b, c.Strength_Sd), Put(b, c.Strength_E);
    Put(b, c.Core_Strength_Corr);
    for (unsigned i = 0; i < c.Areas_Number; ++i) {
        const R_Area& a = c.Area(i);
        Put(b, int(a.Angle_Index)), Put(b, int(a.Side_Index)), Put(b, int(a.Depth_Index));
        Put(b, a.Rebound_Avg), Put(b, a.Pump_Corr), Put(b, a.Angle_Corr), Put(b, a.Side_Corr);
        Put(b, a.Strength_Converted), Put(b, a.Strength_Corrected), Put(b, a.Reserved);
        for (uint8_t r : a.Rebounds)
            Put(b, int(r));
    }
    Put(b, c.Depth_Input_Style), Put(b, c.Areas_Number), Put(b, int(c.Checked));
}

void BM_Formatting_Floor(benchmark::State& state) {
    // The evaluated project, made before the clock runs.
    Rebound_Project project;
    project.Load(Bench::Big_Project_File());
    Strength_Curve2 curve;
    Caculate2 engine;
    for (int i = 0; i < project.Components_Number(); ++i)
        Evaluate_Component(*project.Get_Component(i), Home() / "curve", engine, curve);
    const fs::path out = Bench::Folder() / "floor.txt";
    std::size_t size = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string buffer;
        buffer.reserve(std::max<std::size_t>(size, 64u << 20));
        for (int i = 0; i < project.Components_Number(); ++i)
            Put_Component(buffer, *project.Get_Component(i));
        std::ofstream(out, std::ios::binary | std::ios::trunc)
            .write(buffer.data(), std::streamsize(buffer.size()));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        size = buffer.size();
    }
    state.counters["text_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_Formatting_Floor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Peak resident memory; the time is that of the dump.
void BM_Tool_Dump_Memory(benchmark::State& state) {
    const std::string project = Bench::Big_Project_File().string();
    const std::string home = Home().string();
    double footprint = 1e9, peak = 1e9;
    for (auto _ : state) {
        Bench::Child_Run help = Bench::Run_Fresh_Child(Tool({"--help"}), "/dev/null");
        Bench::Child_Run dump = Bench::Run_Fresh_Child(Tool({"--home", home, "dump", project}), "/dev/null");
        if (!help.Ok || !dump.Ok)
            state.SkipWithError("dump failed");
        state.SetIterationTime(dump.Seconds);
        footprint = std::min(footprint, help.Max_Rss_Mib);
        peak = std::min(peak, dump.Max_Rss_Mib);
    }
    const double file = double(fs::file_size(Bench::Big_Project_File())) / (1024.0 * 1024.0);
    state.counters["help_MiB"] = footprint;
    state.counters["dump_MiB"] = peak;
    state.counters["file_MiB"] = file;
    state.counters["beyond_per_file"] = (peak - footprint) / file;
}
BENCHMARK(BM_Tool_Dump_Memory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    const int launched = Bench::Launch_Main(argc, argv);
    if (launched >= 0)
        return launched;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
