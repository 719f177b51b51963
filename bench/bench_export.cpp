// Excel export speed: the workbook of 10,000 components x 50 areas (500,000 area rows) beside
// libxlsxwriter writing the same number of plain number cells in the same mode (the floor).

#include "Bench_project.h"

#include "export/Project_workbook.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <random>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

// The export benchmark hands one shared in-memory project to Write_Project_Workbook, while the two
// floor benchmarks pass a cell function to Floor, which drives the library directly. Each
// benchmark rewrites its own file in the bench folder and reads the size back once the loop is
// over. The constants fix the sheet dimensions for the floors, so they have to follow the export's
// layout for the times to stay comparable.
constexpr int Components = 10000;
constexpr unsigned Areas = 50;
constexpr int Summary_Columns = 22, Area_Columns = 28;

// An evaluated-looking project: Chinese names, every label, strengths on both sides of the limits.
Rebound_Project& Big_Project() {
    static Rebound_Project project;
    // Only the first call fills the static project; later repetitions find it non-empty and reuse
    // it.
    if (project.Components_Number() == 0) {
        // A fixed seed and a fixed order of draws give the same project in every run; adding or
        // moving a draw changes all values after it.
        std::mt19937 random(4);
        std::uniform_int_distribution<int> reading(20, 50), angle(0, 8), side(0, 2), depth(0, 13);
        std::uniform_real_distribution<float> strength(8.0f, 64.0f);
        for (int i = 0; i < Components; ++i) {
            R_Component& c = *project.New_Component();
            c.Name = Gbk("构件") + std::to_string(i + 1);
            c.Curve_File = Gbk("统一2011.CUR");
            c.Tester = Gbk("张三");
            c.Pump_Tag = i % 2;
            c.Strength_Avg = strength(random);
            c.Strength_Sd = 2.5f;
            c.Strength_Min = strength(random);
            c.Strength_E = strength(random);
            // Adds areas until the component refuses more; the loop below then indexes the first
            // 50.
            while (c.Add_Area()) {
            }
            for (unsigned k = 0; k < Areas; ++k) {
                R_Area& a = c.Area(k);
                for (uint8_t& r : a.Rebounds)
                    r = static_cast<uint8_t>(reading(random));
                a.Angle_Index = static_cast<uint8_t>(angle(random));
                a.Side_Index = static_cast<uint8_t>(side(random));
                a.Depth_Index = static_cast<uint8_t>(depth(random));
                a.Rebound_Avg = 35.4f;
                a.Angle_Corr = -2.1f;
                a.Side_Corr = 1.2f;
                a.Pump_Corr = c.Pump_Tag ? 3.3f : 0.0f;
                a.Strength_Corrected = strength(random);
            }
        }
    }
    return project;
}

long Peak_Rss_Mb() {
#ifndef _WIN32
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux. It is the highest value of the whole process so far, so
    // it includes the project itself and whatever ran earlier.
    return usage.ru_maxrss / 1024;
#else
    return 0;
#endif
}

void BM_Export_Project(benchmark::State& state) {
    // Fetched before the loop, so building the project is not timed.
    const Rebound_Project& project = Big_Project();
    const fs::path file = Bench::Folder() / "big.xlsx";
    for (auto _ : state) {
        if (!Write_Project_Workbook(file, project))
            state.SkipWithError("export failed");
    }
    state.counters["MB"] = double(fs::file_size(file)) / 1e6;
    state.counters["peak_rss_MB"] = double(Peak_Rss_Mb());
}

// The same sheets and cell count, every cell a plain number of one decimal like the export's
// ("35.4"): what the library itself costs.
double Plain(lxw_row_t row, lxw_col_t col) {
    // Row 2, column 5 gives 67 % 600 = 67, so 6.7; values run from 0.0 to 59.9.
    return double((row * 31u + col) % 600u) / 10.0;
}

// The tightest floor: every cell a small integer, the cheapest number the library writes.
double Plain_Integer(lxw_row_t row, lxw_col_t col) {
    return double((row * 31u + col) % 60u);
}

void Floor(benchmark::State& state, double (*value)(lxw_row_t, lxw_col_t)) {
    const std::string file = (Bench::Folder() / "floor.xlsx").string();
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode a row is flushed once a later one is started, so cells must be written in
        // ascending row order.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
        workbook_add_worksheet(book, nullptr);
        lxw_worksheet* summary = workbook_add_worksheet(book, nullptr);
        // The <= writes one row more than there are components: 10,001 rows of 22 cells.
        for (lxw_row_t row = 0; row <= lxw_row_t(Components); ++row)
            for (lxw_col_t col = 0; col < Summary_Columns; ++col)
                worksheet_write_number(summary, row, col, value(row, col), nullptr);
        lxw_worksheet* areas = workbook_add_worksheet(book, nullptr);
        for (lxw_row_t row = 0; row <= lxw_row_t(Components) * Areas; ++row)
            for (lxw_col_t col = 0; col < Area_Columns; ++col)
                worksheet_write_number(areas, row, col, value(row, col), nullptr);
        // Closing assembles the file and frees the book, so it belongs inside the timed loop.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("floor failed");
    }
    state.counters["MB"] = double(fs::file_size(file)) / 1e6;
}

void BM_Floor_Plain_Numbers(benchmark::State& state) {
    Floor(state, Plain);
}
void BM_Floor_Plain_Integers(benchmark::State& state) {
    Floor(state, Plain_Integer);
}

// One iteration is one whole workbook, repeated three times to show the spread. The floors are
// registered first and so run before the big project takes up memory.
BENCHMARK(BM_Floor_Plain_Integers)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Floor_Plain_Numbers)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_Export_Project)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace
