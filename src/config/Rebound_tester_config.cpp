#include "config/Rebound_tester_config.h"

#include "util/File_helpers.h"
#include "util/Gbk_codec.h"
#include "util/S_trace.h"

#include <SimpleIni.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace fs = std::filesystem;

namespace {

const std::string& Section() {
    static const std::string name = Gbk("系统设置");
    return name;
}
const std::string& Area_Key() {
    static const std::string name = Gbk("测区打印模版");
    return name;
}
const std::string& Component_Key() {
    static const std::string name = Gbk("构件打印模板");
    return name;
}
const std::string& Default_Key() {
    static const std::string name = Gbk("默认模板");
    return name;
}
const std::string& Header_Key() {
    static const std::string name = Gbk("页眉");
    return name;
}
const std::string& Footer_Key() {
    static const std::string name = Gbk("页脚");
    return name;
}

// The library writes LF; the file stays a Windows INI file with CRLF line ends.
class Crlf_Writer : public CSimpleIniCaseA::OutputWriter {
public:
    explicit Crlf_Writer(std::string& out) : Out(out) {}
    void Write(const char* text) override {
        for (; *text; ++text) {
            if (*text == '\n' && (Out.empty() || Out.back() != '\r'))
                Out += '\r';
            Out += *text;
        }
    }

private:
    std::string& Out;
};

void Prepare(CSimpleIniCaseA& ini) {
    // Raw GBK bytes, case-sensitive keys (the other class merges GBK keys), "key=value".
    ini.SetUnicode(false);
    ini.SetSpaces(false);
    ini.SetMultiKey(false);
}

bool Read_Whole_File(const fs::path& path, std::string& data) {
    std::error_code ec;
    // A settings file is a few hundred bytes; anything huge is not one and is not loaded.
    constexpr std::uintmax_t Max_Size = 1 << 20;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > Max_Size || ec)
        return false;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    } catch (...) {
        return false;
    }
}

// A decimal integer, spaces around it allowed; anything else is not a number.
std::optional<int32_t> Parse_Integer(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '\0')
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return std::nullopt;
    return static_cast<int32_t>(value);
}

fs::path Entry_Ignore_Case(const fs::path& folder, const char* name) {
    auto found = Find_Entry_Ignore_Case(folder, name);
    return found ? *found : folder / Path_From_Utf8(name);
}

} // namespace

Rebound_Tester_Config::Rebound_Tester_Config() {
    Reset_Config();
}

void Rebound_Tester_Config::Set_App_Dir(const fs::path& dir) {
    App_Dir = dir;
    // The home folders come from systems that ignore case: an existing "setting" is the one.
    Setting_Dir = Entry_Ignore_Case(App_Dir, "Setting");
    Config_File = Entry_Ignore_Case(Setting_Dir, "Config.ini");
    std::error_code ec;
    fs::create_directories(Setting_Dir, ec);
}

bool Rebound_Tester_Config::Load_Config() {
    if (Config_File.empty())
        return false;
    std::error_code ec;
    bool missing = true;
    if (!fs::is_directory(Setting_Dir, ec)) {
        fs::create_directories(Setting_Dir, ec);
    } else {
        Config_File = Entry_Ignore_Case(Setting_Dir, "Config.ini");
        missing = !fs::exists(Config_File, ec);
    }
    if (missing) {
        Reset_Config();
        Save_Config();
        return false;
    }
    std::string data;
    CSimpleIniCaseA ini;
    Prepare(ini);
    if (!Read_Whole_File(Config_File, data) || ini.LoadData(data) < 0) {
        S_trace("Config.ini could not be read");
        return false;
    }
    const char* section = Section().c_str();
    if (const char* v = ini.GetValue(section, Area_Key().c_str(), nullptr))
        Area_Template = v;
    if (const char* v = ini.GetValue(section, Component_Key().c_str(), nullptr))
        Component_Template = v;
    if (const char* v = ini.GetValue(section, Default_Key().c_str(), nullptr))
        Default_Print_Template = Parse_Integer(v).value_or(0);
    if (const char* v = ini.GetValue(section, Header_Key().c_str(), nullptr))
        Page_Header = v;
    if (const char* v = ini.GetValue(section, Footer_Key().c_str(), nullptr))
        Page_Footer = v;
    return true;
}

bool Rebound_Tester_Config::Save_Config() {
    if (Config_File.empty())
        return false;
    CSimpleIniCaseA ini;
    Prepare(ini);
    std::error_code ec;
    // Other sections and keys of an existing file are kept; an unreadable one is not replaced.
    std::string data;
    if (fs::exists(Config_File, ec)) {
        if (!Read_Whole_File(Config_File, data) || ini.LoadData(data) < 0)
            return false;
    }
    const char* section = Section().c_str();
    const std::string number = std::to_string(Default_Print_Template);
    if (ini.SetValue(section, Area_Key().c_str(), Area_Template.c_str()) < 0 ||
        ini.SetValue(section, Component_Key().c_str(), Component_Template.c_str()) < 0 ||
        ini.SetValue(section, Default_Key().c_str(), number.c_str()) < 0 ||
        ini.SetValue(section, Header_Key().c_str(), Page_Header.c_str()) < 0 ||
        ini.SetValue(section, Footer_Key().c_str(), Page_Footer.c_str()) < 0)
        return false;
    std::string text;
    Crlf_Writer writer(text);
    if (ini.Save(writer, false) < 0)
        return false;
    // Every start settles and saves the settings: a file that already holds these bytes is not
    // written again (no flush to disk, no new file).
    if (!data.empty() && text == data)
        return true;
    return Write_File_Atomic(Config_File, [&text](std::ostream& out) {
        out.write(text.data(), std::streamsize(text.size()));
        return bool(out);
    });
}

void Rebound_Tester_Config::Reset_Config() {
    // "默认模版", as its code page 936 bytes: every run makes the settings, and converting the
    // name would load the code page's tables in runs that meet no other Chinese text.
    static const std::string default_template = "\xC4\xAC\xC8\xCF\xC4\xA3\xB0\xE6";
    Area_Template = default_template;
    Component_Template = default_template;
    Default_Print_Template = 0;
}

fs::path Rebound_Tester_Config::Curve_Dir() const {
    return Entry_Ignore_Case(App_Dir, "curve");
}

fs::path Rebound_Tester_Config::Area_Report_Dir() const {
    return Entry_Ignore_Case(Entry_Ignore_Case(App_Dir, "Report"), "测区");
}

fs::path Rebound_Tester_Config::Component_Report_Dir() const {
    return Entry_Ignore_Case(Entry_Ignore_Case(App_Dir, "Report"), "构件");
}

Rebound_Tester_Config& Config() {
    static Rebound_Tester_Config instance;
    return instance;
}
