#pragma once

#include <filesystem>

class Strength_Curve2;

// A curve file opened in binary mode and read with Strength_Curve2::Read; false when the file
// cannot be opened or read.
bool Load_Curve_File(const std::filesystem::path& path, Strength_Curve2& curve);

// Strength_Curve2::Write through a temporary file renamed over the target, so a failed write
// never destroys the previous file.
bool Save_Curve_File(const std::filesystem::path& path, const Strength_Curve2& curve);
