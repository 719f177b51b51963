#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

class Rebound_Project;

// What every command works with: the home directory and the two output streams.
struct Tool_Context {
    std::filesystem::path Home;
    std::ostream& Out;
    std::ostream& Err;
    // The program's own arguments, as main() received them (null-terminated): for a command run by
    // the other program.
    char** Argv = nullptr;

    // A message the window would show in a box (GBK): one line on standard error, in UTF-8.
    void Message(const std::string& gbk) const;
    // The tool's own error texts (UTF-8).
    void Error(const std::string& utf8) const;
};

// A path from a command-line argument (UTF-8).
std::filesystem::path Path_From_Arg(const std::string& arg);

// Said when an output file is not written because an input failed (UTF-8).
std::string Nothing_Written(const std::string& command, const std::string& out);

// Refuses to write `out` when it is one of the input files (the same file, however spelled);
// the reason goes to standard error.
bool Output_Is_Not_An_Input(const Tool_Context& tool, const std::string& command, const std::string& out,
                            const std::vector<std::string>& inputs);

// The same for the home files a command may read: Setting/Config.ini, the report templates and
// the curve files of `curve_dir`.
bool Output_Is_Not_A_Home_File(const Tool_Context& tool, const std::string& command, const std::string& out,
                               const std::filesystem::path& curve_dir);

// Refuses to replace an existing `out` without --force; the reason goes to standard error.
bool Output_May_Be_Written(const Tool_Context& tool, const std::string& command, const std::string& out,
                           bool force);

// A failed write's message followed by its reason, when one is known (GBK).
std::string With_Write_Reason(const std::string& gbk_message);

// Exit statuses.
constexpr int Exit_Ok = 0;
constexpr int Exit_Failed = 1;
constexpr int Exit_Usage = 2;

// The file's extension in lower case (".prj", ".cmp", ...).
std::string Lower_Extension(const std::string& file);

// Every file must be a *.prj or a *.cmp (ignoring case); `error` names the first that is not.
bool Check_Input_Files(const std::vector<std::string>& files, std::string& error);

// Reads the files into the project as the window would: a *.prj by Load (appending), a *.cmp by
// the per-file import; a file that fails adds nothing. Returns false when any file failed; its
// message went to standard error, and the caller then writes no output file.
bool Read_Input_Files(Rebound_Project& project, const std::vector<std::string>& files,
                      const Tool_Context& tool);
