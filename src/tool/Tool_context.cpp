/*
 * Shared groundwork for the commands: reporting to the error stream, turning arguments into paths,
 * checking an output before it is written, and reading project and component files into one
 * project. Arguments and Error texts are UTF-8, whereas Message takes GBK and converts it, so each
 * text has to go to the matching one. The output checks report their own reason and return false;
 * Check_Input_Files hands its reason back through `error` instead.
 */
#include "tool/Tool_context.h"

#include "config/Rebound_tester_config.h"
#include "model/Rebound_project.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

std::string Lower_Extension(const std::string& file) {
    std::u8string ext = Path_From_Arg(file).extension().u8string();
    std::string lower(ext.begin(), ext.end());
    // Only A to Z change, whatever the locale: ".PRJ" becomes ".prj" and multi-byte UTF-8
    // characters stay intact.
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return lower;
}

namespace {

bool Exists_Or_Link(const std::string& file) {
    std::error_code ec;
    // symlink_status looks at the link itself, not at its target.
    return std::filesystem::exists(std::filesystem::symlink_status(Path_From_Arg(file), ec));
}

std::string With_Name(const char* utf8_format, const std::string& gbk_name) {
    std::string text = Gbk(utf8_format);
    // The format must hold "%s": without it find gives npos and replace throws. The name goes in
    // after the conversion because it is GBK already.
    text.replace(text.find("%s"), 2, gbk_name);
    return text;
}

} // namespace

void Tool_Context::Message(const std::string& gbk) const {
    Err << Gbk_To_Utf8(gbk) << '\n';
}

void Tool_Context::Error(const std::string& utf8) const {
    Err << "qx580-tool: " << utf8 << '\n';
}

std::string Nothing_Written(const std::string& command, const std::string& out) {
    return command + ": an input file failed; nothing written to '" + out + "'";
}

std::filesystem::path Path_From_Arg(const std::string& arg) {
    // Through u8string the bytes are read as UTF-8 on every platform; a plain std::string would be
    // taken in the system code page on Windows.
    return std::filesystem::path(std::u8string(arg.begin(), arg.end()));
}

bool Output_Is_Not_An_Input(const Tool_Context& tool, const std::string& command, const std::string& out,
                            const std::vector<std::string>& inputs) {
    for (const std::string& in : inputs) {
        if (Same_File(Path_From_Arg(out), Path_From_Arg(in))) {
            tool.Error(command + ": '" + out + "' is the input file '" + in +
                       "'; a command never writes onto its own input");
            return false;
        }
    }
    return true;
}

bool Output_Is_Not_A_Home_File(const Tool_Context& tool, const std::string& command, const std::string& out,
                               const std::filesystem::path& curve_dir) {
    const std::filesystem::path target = Path_From_Arg(out);
    const Rebound_Tester_Config& config = Config();
    std::vector<std::filesystem::path> read = {config.Config_File};
    for (const auto& folder : {curve_dir, config.Area_Report_Dir(), config.Component_Report_Dir()}) {
        std::error_code ec;
        // A folder that is missing or cannot be read sets `ec`, which ends its loop without an
        // exception and adds no further entries. Subfolders are not entered.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            read.push_back(it->path());
    }
    for (const auto& file : read) {
        if (Same_File(target, file)) {
            tool.Error(command + ": '" + out + "' is the home file '" + Utf8_From_Path(file) +
                       "' it reads; a command never writes onto its own input");
            return false;
        }
    }
    return true;
}

bool Output_May_Be_Written(const Tool_Context& tool, const std::string& command, const std::string& out,
                           bool force) {
    // Any entry counts, a dangling link too: the write refuses that one with its reason.
    if (!force && Exists_Or_Link(out)) {
        tool.Error(command + ": '" + out + "' exists; add --force to replace it");
        return false;
    }
    return true;
}

std::string With_Write_Reason(const std::string& gbk_message) {
    return gbk_message + Last_Write_Failure();
}

// Read_Input_Files takes whatever is not .prj for a component file, so this check has to come
// before it.
bool Check_Input_Files(const std::vector<std::string>& files, std::string& error) {
    if (files.empty()) {
        error = "no input file given";
        return false;
    }
    for (const std::string& f : files) {
        std::string ext = Lower_Extension(f);
        if (ext != ".prj" && ext != ".cmp") {
            error = "'" + f + "' is neither a project file (*.prj) nor a component file (*.cmp)";
            return false;
        }
    }
    return true;
}

// False means that at least one file failed; what the other files gave is already in `project` by
// then.
bool Read_Input_Files(Rebound_Project& project, const std::vector<std::string>& files,
                      const Tool_Context& tool) {
    bool all_read = true;
    for (const std::string& f : files) {
        const std::string gbk_name = Utf8_To_Gbk(f);
        if (Lower_Extension(f) == ".prj") {
            // Read into a fresh project and take it over whole: nothing of a damaged file is kept.
            Rebound_Project loaded;
            if (loaded.Load(Path_From_Arg(f))) {
                project.Take_Over_Loaded(loaded);
            } else {
                tool.Message(With_Name("工程文件[%s]导入失败！", gbk_name) +
                             Input_Kind_Note(Path_From_Arg(f)));
                all_read = false;
            }
            continue;
        }
        bool failed = false;
        // A message from the import marks the file as failed, but only a false return ends the
        // loop: after a failure that returns true the next file is still read.
        bool go_on =
            Import_Component_File(project, Path_From_Arg(f), gbk_name, [&](const std::string& message) {
                tool.Message(message);
                failed = true;
            });
        if (failed)
            all_read = false;
        if (!go_on)
            break;
    }
    return all_read;
}
