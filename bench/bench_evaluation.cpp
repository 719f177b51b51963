// Evaluation speed: 50-area components and a batch of 100,000 pooled areas, with the built-in curve.

#include "Bench_project.h"

#include "curves/Builtin_tables.h"
#include "curves/Strength_curve2.h"
#include "evaluation/Batch_evaluation.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

// The areas as in the big project, pumped or not.
void Fill_Component(R_Component& c, std::mt19937& random, bool pumped) {
    Bench::Fill_Areas(c, random);
    c.Curve_File = pumped ? Gbk("统一2011.CUR") : "OTHER.CUR";
    c.Pump_Tag = pumped ? 1 : 0;
    c.Set_Checked(true);
}

Strength_Curve2& Builtin_Curve() {
    static Strength_Curve2 curve;
    static bool made = Make_Builtin_Curve(curve);
    (void)made;
    return curve;
}

void BM_Engine_50_Areas(benchmark::State& state) {
    std::mt19937 random(1);
    R_Component c;
    Fill_Component(c, random, state.range(0) != 0);
    Caculate2 engine;
    c.To_Record(engine.Record);
    engine.Use_Record_Areas();
    for (auto _ : state) {
        if (engine.Caculate_Component(Builtin_Curve()))
            state.SkipWithError("evaluation stopped");
        // A copy: DoNotOptimize on the field itself (GCC 12, Google Benchmark 1.7.1) left garbage in it.
        float estimate = engine.Record.Strength_E;
        benchmark::DoNotOptimize(estimate);
    }
    state.SetItemsProcessed(state.iterations() * 50);
    state.SetLabel("areas/s; engine run on the working record");
    state.counters["Strength_E"] = engine.Record.Strength_E;
}
BENCHMARK(BM_Engine_50_Areas)->Arg(0)->Arg(1)->ArgName("pumped");

// The floor for the figure above: the same work as a plain scalar loop over the same record, with
// nothing checked per run and the tables indexed directly: the middle ten of each area's
// readings, the nearest-row angle and face corrections, the interpolated conversion (and the
// pumped correction), then the sums. Its Strength_E counter should match the engine's. Not pumped:
// with the built-in curve a pumped component takes the formula instead of the tables.
struct Plain_Table {
    explicit Plain_Table(const S_Table& t)
        : Values(t.Values.data()), Rows(t.Row_Count), Columns(t.Column_Count), Min(t.Row_Min), Max(t.Row_Max),
          Step(t.Row_Step) {}
    float Clamp(float x) const { return x < Min ? Min : (x > Max ? Max : x); }
    int Row(double position) const {
        return position < 1.0 ? 0 : (position >= double(Rows - 1) ? Rows - 1 : int(position));
    }
    float Nearest(float x, int column) const {
        x = Clamp(x);
        return Values[Row(double(float((double(x) - Min) / Step)) + 0.5) * Columns + column];
    }
    float Interpolated(float x, int column) const {
        x = Clamp(x);
        const int row = Row((double(x) - Min) / Step + 0.000005);
        const float r0 = float(double((long long)(double(x) / Step + 0.000005)) * Step);
        const float y0 = Values[row * Columns + column];
        if (r0 >= Max || row + 1 >= Rows)
            return y0;
        const float dy = Values[(row + 1) * Columns + column] - y0;
        return float(double(y0) + double(dy * (x - r0)) / double((r0 + Step) - r0));
    }
    const float* Values;
    int Rows, Columns;
    float Min, Max, Step;
};

void BM_Plain_Loop_50_Areas(benchmark::State& state) {
    std::mt19937 random(1);
    R_Component c;
    Fill_Component(c, random, state.range(0) != 0);
    Caculate2 engine;
    c.To_Record(engine.Record);
    _TESTCOMPONENT& r = engine.Record;
    const Strength_Curve2& curve = Builtin_Curve();
    const Plain_Table angle(curve.Angle_Table), side(curve.Side_Table), strength(curve.Strength_Table),
        pump(curve.Pump_Table);
    const bool pumped = state.range(0) != 0;
    float estimate = 0.0f;
    for (auto _ : state) {
        const unsigned n = r.Areas_Number;
        int depth_sum = 0, depth_entered = 0;
        for (unsigned i = 0; i < n; ++i) {
            if (r.Areas[i].Depth_Index != 0) {
                depth_sum += r.Areas[i].Depth_Index - 1;
                ++depth_entered;
            }
        }
        const int column = int(float(depth_sum) / float(depth_entered) + 0.5f);
        double sum = 0.0, squares = 0.0;
        float minimum = 1e30f;
        for (unsigned i = 0; i < n; ++i) {
            _TESTAREA& a = r.Areas[i];
            // The three lowest and three highest kept in order as the readings pass, without
            // branches; the middle ten are the rest.
            int total = 0, l0 = 255, l1 = 255, l2 = 255, h0 = 0, h1 = 0, h2 = 0;
            for (uint8_t v : a.Rebounds) {
                int x = v;
                total += x;
                int t = std::min(l0, x);
                x = std::max(l0, x), l0 = t, t = std::min(l1, x), x = std::max(l1, x), l1 = t;
                l2 = std::min(l2, x);
                x = v;
                t = std::max(h0, x);
                x = std::min(h0, x), h0 = t, t = std::max(h1, x), x = std::min(h1, x), h1 = t;
                h2 = std::max(h2, x);
            }
            const int middle = total - l0 - l1 - l2 - h0 - h1 - h2;
            const float average = float(middle * 0.1) + 0.000005f;
            const float angle_corr = angle.Nearest(average, a.Angle_Index);
            const float side_corr = side.Nearest(float(double(average) + angle_corr), a.Side_Index);
            const float rebound = float(double(average) + angle_corr + side_corr);
            float s = strength.Interpolated(rebound, column);
            const float p = pumped ? pump.Interpolated(s, column) : 0.0f; // never, as registered
            s += p;
            a.Rebound_Avg = average;
            a.Angle_Corr = angle_corr;
            a.Side_Corr = side_corr;
            a.Pump_Corr = p;
            a.Strength_Corrected = s;
            minimum = std::min(minimum, s);
            sum += s;
            squares += double(s) * s;
        }
        const double mean = sum / n;
        estimate = float(mean - 1.645 * std::sqrt((squares - mean * mean * n) / (n - 1)));
        benchmark::DoNotOptimize(estimate);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 50);
    state.SetLabel("areas/s; the same work as a plain scalar loop");
    state.counters["Strength_E"] = estimate;
}
BENCHMARK(BM_Plain_Loop_50_Areas)->Arg(0)->ArgName("pumped");

void BM_Evaluate_Component_50_Areas(benchmark::State& state) {
    std::mt19937 random(2);
    R_Component c;
    Fill_Component(c, random, false);
    Caculate2 engine;
    for (auto _ : state) {
        if (Evaluate_Component_With(c, Builtin_Curve(), engine))
            state.SkipWithError("evaluation stopped");
        benchmark::DoNotOptimize(c.Strength_E);
    }
    state.SetItemsProcessed(state.iterations() * 50);
    state.SetLabel("areas/s; To_Record, run, From_Record");
}
BENCHMARK(BM_Evaluate_Component_50_Areas);

void BM_Batch_100000_Areas(benchmark::State& state) {
    std::mt19937 random(3);
    Rebound_Project project;
    for (int i = 0; i < 2000; ++i)
        Fill_Component(*project.New_Component(), random, false);
    Caculate2 engine;
    for (auto _ : state) {
        Batch_Pool pool;
        Pool_Ticked(project, pool);
        Batch_Result r = Evaluate_Batch(pool, Builtin_Curve(), engine);
        if (r.Outcome != Batch_Outcome::Done || r.Areas != 100000)
            state.SkipWithError("batch stopped");
        benchmark::DoNotOptimize(r.Strength_E);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    state.SetLabel("areas/s; pooling and evaluation");
}
BENCHMARK(BM_Batch_100000_Areas)->Unit(benchmark::kMillisecond);

} // namespace
