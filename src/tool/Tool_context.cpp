#include "tool/Tool_context.h"

#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

std::string Lower_Extension(const std::string& file) {
    std::string ext = Path_From_Arg(file).extension().string();
    for (char& c : ext)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return ext;
}

namespace {

std::string With_Name(const char* utf8_format, const std::string& gbk_name) {
    std::string text = Gbk(utf8_format);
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
    return std::filesystem::path(std::u8string(arg.begin(), arg.end()));
}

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
                tool.Message(With_Name("工程文件[%s]导入失败！", gbk_name));
                all_read = false;
            }
            continue;
        }
        bool failed = false;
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
