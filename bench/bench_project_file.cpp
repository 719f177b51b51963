// Project file speed: Load and Save of 10,000 components x 50 areas beside a plain read and a
// plain write (one flush to disk) of the same bytes.

#include "model/Rebound_project.h"
#include "util/File_helpers.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / "qx580_bench";
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

Rebound_Project& Big_Project() {
    static Rebound_Project project;
    if (project.Components_Number() == 0) {
        std::mt19937 random(4);
        std::uniform_int_distribution<int> reading(20, 50);
        for (int i = 0; i < 10000; ++i) {
            R_Component& c = *project.New_Component();
            c.Name = "C" + std::to_string(i);
            while (c.Add_Area()) {
            }
            for (unsigned k = 0; k < 50; ++k)
                for (uint8_t& r : c.Area(k).Rebounds)
                    r = static_cast<uint8_t>(reading(random));
        }
    }
    return project;
}

const fs::path& Saved_File() {
    static const fs::path file = [] {
        fs::path p = Folder() / "big.prj";
        Big_Project().Save(p);
        return p;
    }();
    return file;
}

void Set_Bytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(Saved_File())));
}

void BM_Project_Load(benchmark::State& state) {
    for (auto _ : state) {
        Rebound_Project p;
        if (!p.Load(Saved_File()))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p.Components_Number());
    }
    Set_Bytes(state);
}
BENCHMARK(BM_Project_Load)->Unit(benchmark::kMillisecond);

void BM_Plain_Read(benchmark::State& state) {
    std::vector<char> buffer(fs::file_size(Saved_File()));
    for (auto _ : state) {
        std::ifstream in(Saved_File(), std::ios::binary);
        in.read(buffer.data(), std::streamsize(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    Set_Bytes(state);
}
BENCHMARK(BM_Plain_Read)->Unit(benchmark::kMillisecond);

void BM_Project_Save(benchmark::State& state) {
    const fs::path target = Folder() / "saved.prj";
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
