#pragma once

#include "model/Test_component.h"

#include <cstddef>
#include <optional>
#include <string>

class Strength_Curve2;

// The evaluation engine. It keeps one working record; every run reads and writes its head and
// works on the area sequence the caller chose: the record's own areas or a batch list.
class Caculate2 {
public:
    Caculate2() = default;
    Caculate2(const Caculate2&) = delete;
    Caculate2& operator=(const Caculate2&) = delete;

    // The record's own areas, as many as its area count says (at most 50).
    void Use_Record_Areas();
    // A caller's list, which must outlive the run.
    void Use_Areas(_TESTAREA* areas, std::size_t count);

    // Depth preparation, the per-area pass and the statistics. Returns the message (GBK) of a
    // run that stopped; such a run has changed nothing.
    std::optional<std::string> Caculate_Component(const Strength_Curve2& curve);
    // The per-area pass alone; its lookups never leave the tables.
    void Caculate_Areas(const Strength_Curve2& curve);
    // The statistics step alone, over the strengths the sequence already holds (a batch pools
    // areas each converted by its own component's run). The sequence must not be empty.
    void Caculate_Statistics();

    _TESTAREA* Areas() const { return Sequence; }
    std::size_t Areas_Count() const { return Count; }

    _TESTCOMPONENT Record;

private:
    struct Depth_Plan {
        uint8_t Avg_Index = 1;
        int Max_Column = 0;
    };

    std::optional<std::string> Plan_Depths(Depth_Plan& plan) const;
    std::optional<std::string> Check_Curve(const Strength_Curve2& curve, const Depth_Plan& plan) const;
    void Apply_Depths(const Depth_Plan& plan);

    _TESTAREA* Sequence = Record.Areas;
    std::size_t Count = 0;
};

// The pumped-concrete formula of JGJ/T23-2011 (used with the curve "统一2011.CUR"), with the
// number types its results are fixed by; the rebound value is held to 18.6 .. 52.8.
float Unified_Pumped_Strength(float rebound, int depth_column);

// The program's one engine and working record.
Caculate2& Engine();
