// Project file speed: Load and Save of 10,000 components x 50 areas beside a plain read and a
// plain write (one flush to disk) of the same bytes. Load and the plain read run on a warm heap
// (fresh:0) and on fresh pages (fresh:1); freeing what they made is outside the clock.

#include "Bench_project.h"

#include "model/Rebound_project.h"
#include "util/File_helpers.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    return Bench::Folder();
}

Rebound_Project& Big_Project() {
    static Rebound_Project project;
    if (project.Components_Number() == 0)
        Bench::Fill_Big_Project(project);
    return project;
}

const fs::path& Saved_File() {
    return Bench::Big_Project_File();
}

// Fresh pages: what was freed goes back to the system before the next run, so the next run's
// memory is faulted in anew, as when the window or the tool opens a file. Warm: the heap keeps
// it and the next run reuses it.
void Release_Freed_Memory(bool fresh) {
#ifdef __GLIBC__
    if (fresh)
        malloc_trim(0);
#else
    (void)fresh;
#endif
}

void Set_Bytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(Saved_File())));
}

void BM_Project_Load(benchmark::State& state) {
    // Built and saved before the clock runs: the first call makes the 21 MB project.
    const fs::path& file = Saved_File();
    const bool fresh = state.range(0) != 0;
    for (auto _ : state) {
        auto p = std::make_unique<Rebound_Project>();
        if (!p->Load(file))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p->Components_Number());
        state.PauseTiming();
        p.reset();
        Release_Freed_Memory(fresh);
        state.ResumeTiming();
    }
    Set_Bytes(state);
}
BENCHMARK(BM_Project_Load)->Arg(0)->Arg(1)->ArgName("fresh")->Unit(benchmark::kMillisecond);

void BM_Plain_Read(benchmark::State& state) {
    const std::size_t size = fs::file_size(Saved_File());
    const bool fresh = state.range(0) != 0;
    for (auto _ : state) {
        auto buffer = std::make_unique_for_overwrite<char[]>(size);
        std::ifstream in(Saved_File(), std::ios::binary);
        in.read(buffer.get(), std::streamsize(size));
        benchmark::DoNotOptimize(buffer.get());
        state.PauseTiming();
        buffer.reset();
        Release_Freed_Memory(fresh);
        state.ResumeTiming();
    }
    Set_Bytes(state);
}
BENCHMARK(BM_Plain_Read)->Arg(0)->Arg(1)->ArgName("fresh")->Unit(benchmark::kMillisecond);

void BM_Project_Save(benchmark::State& state) {
    const fs::path target = Folder() / "saved.prj";
    Big_Project();
    for (auto _ : state) {
        if (!Big_Project().Save(target))
            state.SkipWithError("save failed");
    }
    Set_Bytes(state);
}
BENCHMARK(BM_Project_Save)->Unit(benchmark::kMillisecond);

void BM_Plain_Write(benchmark::State& state) {
    std::vector<char> bytes(fs::file_size(Saved_File()));
    std::ifstream(Saved_File(), std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    const fs::path target = Folder() / "plain.prj";
    for (auto _ : state) {
        {
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
#ifndef _WIN32
        int fd = ::open(target.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
#endif
    }
    Set_Bytes(state);
}
BENCHMARK(BM_Plain_Write)->Unit(benchmark::kMillisecond);

} // namespace
