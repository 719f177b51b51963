// Evaluation speed: 50-area components and a batch of 100,000 pooled areas, with the built-in curve.

#include "curves/Builtin_tables.h"
#include "curves/Strength_curve2.h"
#include "evaluation/Batch_evaluation.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Readings around 20..50, angles, faces and depths spread over their codes, pumped or not.
void Fill_Component(R_Component& c, std::mt19937& random, bool pumped) {
    std::uniform_int_distribution<int> reading(20, 50), angle(0, 8), side(0, 2);
    c.Areas_Number = 0;
    for (unsigned i = 0; i < R_Component::Max_Areas; ++i) {
        c.Add_Area();
        R_Area& a = c.Area(i);
        for (uint8_t& r : a.Rebounds)
            r = static_cast<uint8_t>(reading(random));
        a.Angle_Index = static_cast<uint8_t>(angle(random));
        a.Side_Index = static_cast<uint8_t>(side(random));
        a.Depth_Index = static_cast<uint8_t>(2 + (i % 3)); // 0.5 to 1.5 mm: within the spread
    }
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
        benchmark::DoNotOptimize(engine.Record.Strength_E);
    }
    state.SetItemsProcessed(state.iterations() * 50);
    state.SetLabel("areas/s; engine run on the working record");
}
BENCHMARK(BM_Engine_50_Areas)->Arg(0)->Arg(1)->ArgName("pumped");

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
