#pragma once

#include <filesystem>
#include <string>

class Strength_Curve2;

enum class Curve_Load { Ok, Open_Failed, Read_Failed };

// Reads the curve a record names from the curve folder. The name (GBK) must be a plain file name
// and is found ignoring case; anything else is a file that cannot be opened. `path` receives the
// file read or, when none was found, the folder joined with the name (for messages).
Curve_Load Load_Curve_File(const std::filesystem::path& curve_dir, const std::string& gbk_name,
                           Strength_Curve2& curve, std::filesystem::path& path);
