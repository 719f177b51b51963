/*
 * Finds the curve file a record names and fills the caller's curve from it, keeping a file that
 * cannot be opened apart from one that cannot be read.
 */
#include "evaluation/Curve_loading.h"

#include "curves/Strength_curve2.h"
#include "util/File_helpers.h"
#include "util/S_trace.h"

#include <fstream>

Curve_Load Load_Curve_File(const std::filesystem::path& curve_dir, const std::string& gbk_name,
                           Strength_Curve2& curve, std::filesystem::path& path) {
    path = curve_dir / Path_From_Gbk(gbk_name);
    auto found = Find_Plain_File(curve_dir, gbk_name);
    if (!found)
        return Curve_Load::Open_Failed;
    path = *found;
    std::error_code ec;
    // A directory can open as a stream on some systems and fail only when read.
    if (std::filesystem::is_directory(path, ec))
        return Curve_Load::Open_Failed;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Curve_Load::Open_Failed;
    try {
        return curve.Read(in) ? Curve_Load::Ok : Curve_Load::Read_Failed;
    } catch (...) {
        S_trace("curve read failed with an exception");
        return Curve_Load::Read_Failed;
    }
}
