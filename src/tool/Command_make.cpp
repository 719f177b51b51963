// make-curve and make-cmp: the files the program reads, made from the built-in tables or from
// arguments (sample files, test inputs).

#include "curves/Builtin_tables.h"
#include "curves/Strength_curve2.h"
#include "model/Test_component.h"
#include "tool/Commands.h"
#include "tool/Json_writer.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Serves both commands, so the name is passed in for the prefix and the help hint.
int Usage(const Tool_Context& tool, const std::string& command, const std::string& error) {
    tool.Error(command + ": " + error + "\nTry 'qx580-tool " + command + " --help'.");
    return Exit_Usage;
}

// The whole text must be one number within lo to hi, both ends included. "12" gives 12, while "",
// "+12", " 12" and "12x" give nothing; so does a number too big for long, which from_chars reports
// through ec.
std::optional<long> Parse_Number(const std::string& text, long lo, long hi) {
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

// `kind` becomes the outer key, so make-curve prints {"curve": {...}} and make-cmp
// {"component_file": {...}}.
void Print_Written(const Tool_Context& tool, const char* kind, const std::string& file, long long bytes) {
    Json_Writer json(tool.Out);
    json.Begin_Object();
    json.Key(kind);
    json.Begin_Object();
    json.Key("file");
    json.String(file);
    json.Key("bytes");
    json.Integer(bytes);
    json.End_Object();
    json.End_Object();
    tool.Out << '\n';
}

bool Write_Bytes(const fs::path& target, const std::string& bytes) {
    return Write_File_Atomic(target, [&bytes](std::ostream& out) {
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // The stream's state tells Write_File_Atomic whether the bytes went in.
        return bool(out);
    });
}

// "r1,...,r16[:angle:side:depth]" into an area element.
bool Parse_Area(const std::string& area_text, _TESTAREA& area, std::string& error) {
    // Split at the colons first, then the first part at the commas: "30,31,...,45:0:0:3" gives
    // four parts, of which the first holds the sixteen readings and the rest are the codes 0, 0
    // and 3.
    std::vector<std::string> parts;
    std::stringstream in(area_text);
    for (std::string part; std::getline(in, part, ':');)
        parts.push_back(part);
    std::vector<std::string> readings;
    std::stringstream list(parts.empty() ? std::string() : parts[0]);
    for (std::string r; std::getline(list, r, ',');)
        readings.push_back(r);
    // Codes can be left off from the end, so one to four parts are accepted. An empty text yields
    // no readings and is refused here too.
    if (readings.size() != 16 || parts.size() > 4) {
        error = "area '" + area_text + "' needs sixteen readings and at most three codes";
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        auto v = Parse_Number(readings[std::size_t(i)], 0, 255);
        if (!v) {
            error = "reading '" + readings[std::size_t(i)] + "' is not a whole number from 0 to 255";
            return false;
        }
        // The cast loses nothing, as Parse_Number has limited the value to 0 to 255.
        area.Rebounds[i] = static_cast<uint8_t>(*v);
    }
    // parts[0] holds the readings, so parts[k] goes to codes[k - 1]: angle, then side, then depth.
    // A code that is not given leaves its field as it was.
    uint8_t* codes[3] = {&area.Angle_Index, &area.Side_Index, &area.Depth_Index};
    for (std::size_t k = 1; k < parts.size(); ++k) {
        auto v = Parse_Number(parts[k], 0, 255);
        if (!v) {
            error = "code '" + parts[k] + "' is not a whole number from 0 to 255";
            return false;
        }
        *codes[k - 1] = static_cast<uint8_t>(*v);
    }
    return true;
}

// Clears the whole field first, so no old bytes remain behind a shorter text. The limit of width -
// 1 passed to Gbk_Cut keeps the last byte zero as the terminator.
void Copy_Text(char* field, std::size_t width, const std::string& gbk) {
    std::memset(field, 0, width);
    std::memcpy(field, gbk.data(), Gbk_Cut(gbk, width - 1));
}

bool Parse_Date(const std::string& text, uint32_t& word) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The final %c catches trailing text: "2013-05-20" fills three values and passes, while
    // "2013-05-20x" fills four and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return false;
    if (y < 1980 || y > 2107 || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    // Assigned only after the checks, so a refused text leaves `word` untouched.
    word = Make_Record_Date(y, m, d);
    return true;
}

// The head options; false with the reason on a bad value.
bool Fill_Head(const Tool_Args& args, _TESTCOMPONENT& r, std::string& error) {
    // Has decides, not the value: a name given as empty stays empty and does not turn into the
    // default C1.
    Copy_Text(r.Name, sizeof r.Name, Utf8_To_Gbk(args.Has("--name") ? args.Value("--name") : "C1"));
    Copy_Text(r.Device_Type, sizeof r.Device_Type,
              Utf8_To_Gbk(args.Has("--device-type") ? args.Value("--device-type") : "QX580"));
    Copy_Text(r.Device_Num, sizeof r.Device_Num, Utf8_To_Gbk(args.Value("--device-num")));
    Copy_Text(r.Curve_File, sizeof r.Curve_File,
              args.Has("--curve") ? Utf8_To_Gbk(args.Value("--curve")) : Gbk("统一2011.CUR"));
    if (!Parse_Date(args.Has("--date") ? args.Value("--date") : "2013-05-20", r.Date_Time)) {
        error = "--date needs YYYY-MM-DD from 1980 to 2107";
        return false;
    }
    // Each row gives an option, the byte it fills and its highest value; the lowest is 0 for all.
    // The limit must stay within 255 for the cast below. With --grade 9 the row's 8 refuses it,
    // and the message names the range 0 to 8.
    struct {
        const char* option;
        uint8_t* field;
        long hi;
    } const bytes[] = {{"--grade", &r.Strength_Grade, 8}, // C20 to C60
                       {"--pump", &r.Pump_Tag, 1},
                       {"--style", &r.Depth_Input_Style, 2},
                       {"--depth-avg", &r.Depth_Avg_Index, 13}}; // "-.-", 0.0 to 6.0 mm, ">6.0"
    for (const auto& b : bytes) {
        // An option left out keeps what the record already holds.
        if (!args.Has(b.option))
            continue;
        auto v = Parse_Number(args.Value(b.option), 0, b.hi);
        if (!v) {
            error = std::string(b.option) + " needs a whole number from 0 to " + std::to_string(b.hi);
            return false;
        }
        *b.field = static_cast<uint8_t>(*v);
    }
    return true;
}

} // namespace

int Run_Make_Curve(const Tool_Context& tool, const Tool_Args& args) {
    if (args.Positional.size() != 1)
        return Usage(tool, "make-curve", "give exactly one OUT.CUR");
    const fs::path target = Path_From_Arg(args.Positional[0]);
    Strength_Curve2 curve;
    if (!Make_Builtin_Curve(curve)) {
        tool.Error("make-curve: the built-in tables could not be installed");
        return Exit_Failed;
    }
    curve.Name = args.Has("--name") ? Utf8_To_Gbk(args.Value("--name")) : Gbk("测强曲线");
    // The curve is written to memory first, so a failure there leaves the target untouched and the
    // byte count is known for the report.
    std::ostringstream bytes;
    if (!curve.Write(bytes)) {
        tool.Error("make-curve: the curve could not be written");
        return Exit_Failed;
    }
    std::error_code ec;
    // A bare file name has no parent and needs no folder. The error code is not examined here: if
    // the folder cannot be made, the write below fails and reports it.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    if (!Write_Bytes(target, bytes.str())) {
        tool.Error("make-curve: cannot write '" + args.Positional[0] + "'");
        return Exit_Failed;
    }
    // Only a message; the curve is already written and the command still succeeds.
    if (std::string notice = Builtin_Strength_Table_Notice(); !notice.empty())
        tool.Message(notice);
    Print_Written(tool, "curve", args.Positional[0], static_cast<long long>(bytes.str().size()));
    return Exit_Ok;
}

int Run_Make_Cmp(const Tool_Context& tool, const Tool_Args& args) {
    if (args.Positional.size() != 1)
        return Usage(tool, "make-cmp", "give exactly one OUT.cmp");
    // make_unique value-initialises the record, so fields that no option sets do not start with
    // random contents.
    auto record = std::make_unique<_TESTCOMPONENT>();
    std::string error;
    if (!Fill_Head(args, *record, error))
        return Usage(tool, "make-cmp", error);
    const auto& areas = args.Values("--area");
    // Must precede the loop, which uses i as an index into the record's fixed array, and it also
    // keeps the count within the byte stored below. The 50 in the message is typed by hand and has
    // to follow Max_Areas.
    if (areas.size() > std::size_t(_TESTCOMPONENT::Max_Areas))
        return Usage(tool, "make-cmp", "at most 50 areas");
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (!Parse_Area(areas[i], record->Areas[i], error))
            return Usage(tool, "make-cmp", error);
    }
    record->Areas_Number = static_cast<uint8_t>(areas.size());
    std::ostringstream bytes;
    // The order matters: the file is written only if the record was first turned into bytes in
    // memory.
    if (!Write_Test_Component(bytes, *record) ||
        !Write_Bytes(Path_From_Arg(args.Positional[0]), bytes.str())) {
        tool.Error("make-cmp: cannot write '" + args.Positional[0] + "'");
        return Exit_Failed;
    }
    Print_Written(tool, "component_file", args.Positional[0], static_cast<long long>(bytes.str().size()));
    return Exit_Ok;
}
