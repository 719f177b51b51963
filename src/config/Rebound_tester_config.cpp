#include "config/Rebound_tester_config.h"

#include "util/File_helpers.h"
#include "util/Gbk_codec.h"
#include "util/S_trace.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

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

// The file as lines, each with its own line end, so that a save changes only the lines of the
// keys it owns and leaves every other byte as it was (comments, spacing, other sections, lines
// that are neither a section nor a key). Readers and the save see the same structure.
struct Ini_Line {
    std::string Text;   // without its line end
    std::string Ending; // "\r\n", "\n" or "" (the last line)
    enum Kind { Other, Section, Key } Kind = Other;
    std::string Name;  // the section's or the key's name
    std::string Value; // a key's value
};

std::string Trimmed(std::string_view text) {
    std::size_t from = 0, to = text.size();
    while (from < to && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t'))
        --to;
    return std::string(text.substr(from, to - from));
}

std::vector<Ini_Line> Split_Lines(const std::string& data) {
    std::vector<Ini_Line> lines;
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t end = data.find('\n', at);
        Ini_Line line;
        if (end == std::string::npos) {
            line.Text = data.substr(at);
            at = data.size();
        } else {
            const bool cr = end > at && data[end - 1] == '\r';
            line.Text = data.substr(at, end - at - (cr ? 1 : 0));
            line.Ending = cr ? "\r\n" : "\n";
            at = end + 1;
        }
        // A GBK trail byte may be '[' or ']', never '=', ';' or '#': a header is judged on the
        // whole trimmed line, a key splits at its first '='.
        const std::string t = Trimmed(line.Text);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            line.Kind = Ini_Line::Section;
            line.Name = Trimmed(std::string_view(t).substr(1, t.size() - 2));
        } else if (!t.empty() && t.front() != ';' && t.front() != '#' && t.find('=') != std::string::npos) {
            line.Kind = Ini_Line::Key;
            line.Name = Trimmed(std::string_view(t).substr(0, t.find('=')));
            line.Value = Trimmed(std::string_view(t).substr(t.find('=') + 1));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The values of `section`'s keys; a key given twice takes its last value.
std::map<std::string, std::string> Section_Values(const std::vector<Ini_Line>& lines,
                                                  const std::string& section) {
    std::map<std::string, std::string> values;
    bool inside = false;
    for (const Ini_Line& line : lines) {
        if (line.Kind == Ini_Line::Section)
            inside = line.Name == section;
        else if (inside && line.Kind == Ini_Line::Key)
            values[line.Name] = line.Value;
    }
    return values;
}

// `data` with the section's keys set to `values`: a key's existing lines get the new value (the
// rest of each line as it was), a missing key is added after the section's last key, a missing
// section at the end of the file, each new line with CRLF.
std::string With_Values(const std::string& data, const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<Ini_Line> lines = Split_Lines(data);
    std::vector<bool> found(values.size(), false);
    std::optional<std::size_t> insert_after;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Ini_Line& line = lines[i];
        if (line.Kind == Ini_Line::Section) {
            inside = line.Name == section;
            if (inside)
                insert_after = i;
            continue;
        }
        if (!inside || line.Kind == Ini_Line::Other)
            continue;
        insert_after = i;
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (line.Name != values[k].first)
                continue;
            found[k] = true;
            if (line.Value != values[k].second) {
                // Only the value changes: the key's spelling and the spaces before it stay.
                const std::size_t equals = line.Text.find('=');
                std::size_t value_at = equals + 1;
                while (value_at < line.Text.size() &&
                       (line.Text[value_at] == ' ' || line.Text[value_at] == '\t'))
                    ++value_at;
                line.Text = line.Text.substr(0, value_at) + values[k].second;
            }
        }
    }
    std::string added;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (!found[k])
            added += values[k].first + "=" + values[k].second + "\r\n";
    }
    std::string out;
    auto line_end = [](const Ini_Line& line) {
        return line.Ending.empty() ? std::string("\r\n") : line.Ending;
    };
    if (!insert_after) {
        for (const Ini_Line& line : lines)
            out += line.Text + line.Ending;
        if (!out.empty() && out.back() != '\n')
            out += "\r\n";
        return out + "[" + section + "]\r\n" + added;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Ini_Line& line = lines[i];
        if (i == *insert_after && !added.empty())
            out += line.Text + line_end(line) + added;
        else
            out += line.Text + line.Ending;
    }
    return out;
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

namespace {

// Longer values are no template name (a file name) nor a page header, and are not taken.
constexpr std::size_t Max_Name_Bytes = 255;
constexpr std::size_t Max_Text_Bytes = 1024;

std::string Key_Text(const char* format, const std::string& key, const std::string& value = {}) {
    std::string text = Gbk(format);
    text.replace(text.find("%k"), 2, key);
    if (const std::size_t at = text.find("%v"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace

bool Rebound_Tester_Config::Load_Config() {
    Load_Messages.clear();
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
    if (!Read_Whole_File(Config_File, data)) {
        S_trace("Config.ini could not be read");
        Load_Messages.push_back(Gbk("设置文件[Config.ini]无法读取（不是文件或超过1MB），其中的设置未采用"));
        return false;
    }
    const auto values = Section_Values(Split_Lines(data), Section());
    auto take = [&](const std::string& key, std::string& field, std::size_t limit) {
        auto it = values.find(key);
        if (it == values.end())
            return;
        if (it->second.size() > limit)
            Load_Messages.push_back(Key_Text("设置项[%k]的值过长，未采用", key));
        else
            field = it->second;
    };
    take(Area_Key(), Area_Template, Max_Name_Bytes);
    take(Component_Key(), Component_Template, Max_Name_Bytes);
    take(Header_Key(), Page_Header, Max_Text_Bytes);
    take(Footer_Key(), Page_Footer, Max_Text_Bytes);
    if (auto it = values.find(Default_Key()); it != values.end()) {
        // 0 prints the component report, 1 the area reports; nothing else has a meaning.
        const std::optional<int32_t> number = Parse_Integer(it->second.c_str());
        Default_Print_Template = number && (*number == 0 || *number == 1) ? *number : 0;
        if (!number || (*number != 0 && *number != 1)) {
            Load_Messages.push_back(
                it->second.size() > 32
                    ? Key_Text("设置项[%k]的值不是0或1，已使用0", Default_Key())
                    : Key_Text("设置项[%k]的值[%v]不是0或1，已使用0", Default_Key(), it->second));
        }
    }
    return true;
}

bool Rebound_Tester_Config::Save_Config() {
    if (Config_File.empty())
        return false;
    std::error_code ec;
    // Other sections, keys, comments and lines of an existing file stay byte for byte; an
    // unreadable one is not replaced.
    std::string data;
    if (fs::exists(Config_File, ec)) {
        if (!Read_Whole_File(Config_File, data))
            return false;
    }
    const std::string text = With_Values(data, Section(),
                                         {{Area_Key(), Area_Template},
                                          {Component_Key(), Component_Template},
                                          {Default_Key(), std::to_string(Default_Print_Template)},
                                          {Header_Key(), Page_Header},
                                          {Footer_Key(), Page_Footer}});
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
