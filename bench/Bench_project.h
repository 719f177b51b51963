// The large project the file, tool and memory benchmarks share: 10,000 components of 50 areas,
// readings 20..50, angles, faces and depths spread over their codes, all with the unified curve.
#pragma once

#include "curves/Builtin_tables.h"
#include "curves/Strength_curve2.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Bench {

inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / "qx580_bench";
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// All 50 areas of `c`: readings 20..50, angles, faces and depths spread over their codes.
inline void Fill_Areas(R_Component& c, std::mt19937& random) {
    std::uniform_int_distribution<int> reading(20, 50), angle(0, 8), side(0, 2);
    c.Areas_Number = 0;
    while (c.Add_Area()) {
    }
    for (unsigned k = 0; k < R_Component::Max_Areas; ++k) {
        R_Area& a = c.Area(k);
        for (uint8_t& r : a.Rebounds)
            r = static_cast<uint8_t>(reading(random));
        a.Angle_Index = static_cast<uint8_t>(angle(random));
        a.Side_Index = static_cast<uint8_t>(side(random));
        a.Depth_Index = static_cast<uint8_t>(2 + (k % 3)); // 0.5 to 1.5 mm: within the spread
    }
}

inline void Fill_Big_Project(Rebound_Project& project) {
    std::mt19937 random(4);
    const std::string curve = Gbk("统一2011.CUR");
    for (int i = 0; i < 10000; ++i) {
        R_Component& c = *project.New_Component();
        c.Name = "C" + std::to_string(i);
        c.Curve_File = curve;
        Fill_Areas(c, random);
    }
}

// Made and saved once per run, before any clock starts.
inline const std::filesystem::path& Big_Project_File() {
    static const std::filesystem::path file = [] {
        std::filesystem::path p = Folder() / "big.prj";
        Rebound_Project project;
        Fill_Big_Project(project);
        project.Save(p);
        return p;
    }();
    return file;
}

// Puts the unified curve made from the built-in tables into the curve folder of `home`.
inline void Write_Unified_Curve(const std::filesystem::path& home) {
    std::filesystem::create_directories(home / "curve");
    Strength_Curve2 curve;
    Make_Builtin_Curve(curve);
    std::ofstream out(home / "curve" / std::filesystem::path(u8"统一2011.CUR"), std::ios::binary);
    curve.Write(out);
}

} // namespace Bench
