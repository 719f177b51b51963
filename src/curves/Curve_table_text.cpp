/*
 * Reads typed numbers strictly and carries a curve table out to CSV text and back. Both directions
 * build row labels with Curve_Row_Value and Curve_Value_Text, so an import can check the labels an
 * export wrote. An import turns the bytes into UTF-8, splits them into lines and fields, and
 * compares header and rows with the layout the table already has. The numbers gather in a separate
 * vector that replaces the table's values after the last check. The first fault ends the import as
 * a Table_Csv_Error.
 */
#include "curves/Curve_table_text.h"

#include "curves/S_table.h"
#include "util/Gbk_codec.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool Is_Digit(char c) {
    return c >= '0' && c <= '9';
}

// Skips a run of digits from `i`; returns how many there were.
std::size_t Skip_Digits(std::string_view s, std::size_t& i) {
    std::size_t start = i;
    while (i < s.size() && Is_Digit(s[i]))
        ++i;
    return i - start;
}

// Settles the grammar before from_chars, which on its own would accept "inf" and "nan" and stop
// quietly at the first odd character. "5." and ".5" pass because digits on both sides of the point
// are added up; "." has none and "1e" lacks an exponent, so both fail.
bool Is_Decimal_Form(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = Skip_Digits(s, i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        digits += Skip_Digits(s, i);
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (Skip_Digits(s, i) == 0)
            return false;
    }
    return i == s.size();
}

} // namespace

std::optional<double> Read_Decimal_Text(std::string_view text) {
    std::string_view s = Trim(text);
    if (!Is_Decimal_Form(s))
        return std::nullopt;
    // from_chars accepts a leading minus but not a plus. The form check has already refused empty
    // text, so front() has a character to read.
    if (s.front() == '+')
        s.remove_prefix(1);
    double value = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> Read_Float_Text(std::string_view text) {
    auto value = Read_Decimal_Text(text);
    // The bound is tested in double because converting a value beyond the range of float is
    // undefined.
    if (!value || !(std::fabs(*value) <= double(FLT_MAX)))
        return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<int> Read_Whole_Text(std::string_view text) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty() || s.front() == '+')
        return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // For "12.0" the parse stops at the point, so `end` falls short and the text is refused;
    // 2147483648 fails through `ec` with a 32-bit int.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// The added 0.005 lifts values on or just under a half: 0.25 becomes 0.255 and shows as "0.3", and
// 12.246 becomes 12.251 and shows as "12.3". Negative values move toward zero, so -0.25 shows as
// "-0.2".
std::string Curve_Value_Text(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value + 0.005);
    return text;
}

float Curve_Row_Value(const S_Table& table, int row) {
    float offset = static_cast<float>(row) * table.Row_Step;
    return table.Row_Min + offset;
}

// ---- export ----

namespace {

// Quotes a field only when it holds a comma, a quote or a line break, and doubles inner quotes:
// a"b is written as "a""b".
std::string Csv_Field(const std::string& utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// The shortest text that reads back as the same float, so a round trip is exact.
std::string Float_Text(float value) {
    if (value == 0.0f)
        value = 0.0f; // no "-0" in a spreadsheet
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

} // namespace

// Row labels are rounded to one decimal while cells keep full float precision. An import therefore
// compares row labels by their rounded text and does not take row values from the file.
std::string Export_Table_Csv(const S_Table& table, std::string_view corner_gbk) {
    std::string out = "\xEF\xBB\xBF";
    out += Csv_Field(Gbk_To_Utf8(corner_gbk));
    for (int c = 0; c < table.Column_Count; ++c)
        out += "," + Csv_Field(Gbk_To_Utf8(table.Get_Title(c).str()));
    out += "\r\n";
    for (int r = 0; r < table.Row_Count; ++r) {
        out += Curve_Value_Text(Curve_Row_Value(table, r));
        for (int c = 0; c < table.Column_Count; ++c)
            out += "," + Float_Text(table.Get_Value(r, c));
        out += "\r\n";
    }
    return out;
}

// ---- import ----

namespace {

// Checks lead bytes and the continuation bytes after them; 9 marks a byte that cannot start a
// character. Plain ASCII passes. The GBK bytes B2 E0 fail at once, because B2 is a continuation
// byte with no lead.
bool Is_Utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = c < 0x80                ? 0
                            : c >= 0xC2 && c < 0xE0 ? 1
                            : c >= 0xE0 && c < 0xF0 ? 2
                            : c >= 0xF0 && c < 0xF5 ? 3
                                                    : 9;
        if (extra == 9 || i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

// The file as UTF-8 text without a byte order mark.
std::string Utf8_Text(std::string_view csv) {
    if (csv.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(csv.substr(3));
    if (Is_Utf8(csv))
        return std::string(csv);
    return Gbk_To_Utf8(csv);
}

// Blank lines inside the text are kept so that line numbers match the spreadsheet; those at the
// end are dropped. "a\r\nb\r\n" first yields "a", "b" and an empty piece after the last break,
// which would otherwise count as an extra line.
std::vector<std::string> Split_Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && Trim(lines.back()).empty())
        lines.pop_back();
    return lines;
}

// Starts with one field, so the count is the separating commas plus one and an empty line gives
// one empty field. Inside quotes a comma is text and a doubled quote is one quote: "a,b",c gives
// a,b and c.
std::vector<std::string> Split_Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Spreadsheets rewrite "0.0" as "0" and "-90.0" as "-90": labels that are numbers compare as numbers.
bool Same_Label(std::string_view field, std::string_view label) {
    field = Trim(field);
    label = Trim(label);
    if (field == label)
        return true;
    auto a = Read_Decimal_Text(field);
    auto b = Read_Decimal_Text(label);
    return a && b && *a == *b;
}

Table_Csv_Error Error(Table_Csv_Error::Kind kind, int line, int column = 0, int expected = 0, int found = 0,
                      std::string wanted = {}) {
    return Table_Csv_Error{kind, line, column, expected, found, std::move(wanted)};
}

// The corner field is counted but not compared. It is column 1 to the reader, so table column 0 is
// reported as c + 2 = 2. An empty error, whose kind is None, means the header fits.
Table_Csv_Error Check_Header(const std::vector<std::string>& fields, const S_Table& table) {
    using K = Table_Csv_Error::Kind;
    int expected = table.Column_Count + 1;
    if (static_cast<int>(fields.size()) != expected)
        return Error(K::Column_Count, 1, 0, expected, static_cast<int>(fields.size()));
    for (int c = 0; c < table.Column_Count; ++c) {
        const std::string& title = table.Get_Title(c).str();
        if (!Same_Label(fields[std::size_t(c) + 1], Gbk_To_Utf8(title)))
            return Error(K::Label, 1, c + 2, 0, 0, title);
    }
    return {};
}

Table_Csv_Error Read_Row(const std::vector<std::string>& fields, const S_Table& table, int row, int line,
                         std::vector<float>& values) {
    using K = Table_Csv_Error::Kind;
    int expected = table.Column_Count + 1;
    if (static_cast<int>(fields.size()) != expected)
        return Error(K::Column_Count, line, 0, expected, static_cast<int>(fields.size()));
    std::string row_text = Curve_Value_Text(Curve_Row_Value(table, row));
    auto row_value = Read_Decimal_Text(fields[0]);
    // Both sides pass through the same rounding, so a "20" rewritten by a spreadsheet matches the
    // label "20.0".
    if (!row_value || Curve_Value_Text(*row_value) != row_text)
        return Error(K::Row_Value, line, 1, 0, 0, row_text);
    for (int c = 0; c < table.Column_Count; ++c) {
        auto value = Read_Decimal_Text(fields[std::size_t(c) + 1]);
        if (!value)
            return Error(K::Not_A_Number, line, c + 2);
        // Tested in double before the value is narrowed to float: 99.0 passes, 99.1 does not.
        if (!(*value >= -Curve_Cell_Bound && *value <= Curve_Cell_Bound))
            return Error(K::Out_Of_Range, line, c + 2);
        values[std::size_t(row) * table.Column_Count + c] = static_cast<float>(*value);
    }
    return {};
}

} // namespace

Table_Csv_Error Import_Table_Csv(std::string_view csv, S_Table& table) {
    using K = Table_Csv_Error::Kind;
    std::vector<std::string> lines = Split_Lines(Utf8_Text(csv));
    if (lines.empty())
        return Error(K::Missing_Line, 1);
    if (auto e = Check_Header(Split_Fields(lines[0]), table); e.kind != K::None)
        return e;
    std::vector<float> values(table.Values.size(), 0.0f);
    for (int r = 0; r < table.Row_Count; ++r) {
        int line = r + 2;
        if (static_cast<std::size_t>(r) + 1 >= lines.size())
            return Error(K::Missing_Line, line, 0, table.Row_Count);
        auto e = Read_Row(Split_Fields(lines[std::size_t(r) + 1]), table, r, line, values);
        if (e.kind != K::None)
            return e;
    }
    if (lines.size() > static_cast<std::size_t>(table.Row_Count) + 1)
        return Error(K::Extra_Line, table.Row_Count + 2, 0, table.Row_Count);
    table.Values = std::move(values);
    return {};
}

// Formats in UTF-8 and converts the finished message once, so the GBK `wanted` has to become UTF-8
// first; joined as it stands, it would be converted a second time.
std::string Table_Csv_Error_Text(const Table_Csv_Error& e) {
    using K = Table_Csv_Error::Kind;
    char text[512];
    std::string wanted = Gbk_To_Utf8(e.wanted);
    switch (e.kind) {
    case K::None:
        return {};
    case K::Missing_Line:
        std::snprintf(text, sizeof text, "第%d行有误：文件在这一行之前结束，表格应有%d行数值。", e.line,
                      e.expected);
        break;
    case K::Extra_Line:
        std::snprintf(text, sizeof text, "第%d行有误：表格只有%d行数值，文件多出了行。", e.line, e.expected);
        break;
    case K::Column_Count:
        std::snprintf(text, sizeof text, "第%d行有误：应有%d列，实有%d列。", e.line, e.expected, e.found);
        break;
    case K::Label:
        std::snprintf(text, sizeof text, "第%d行有误：第%d列的列标题应为“%s”。", e.line, e.column,
                      wanted.c_str());
        break;
    case K::Row_Value:
        std::snprintf(text, sizeof text, "第%d行有误：第1列的行值应为%s。", e.line, wanted.c_str());
        break;
    case K::Not_A_Number:
        std::snprintf(text, sizeof text, "第%d行有误：第%d列不是数字。", e.line, e.column);
        break;
    case K::Out_Of_Range:
        std::snprintf(text, sizeof text, "第%d行有误：第%d列超出-99.0至99.0。", e.line, e.column);
        break;
    }
    return Gbk(text);
}
