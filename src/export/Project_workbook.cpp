/*
 * Writes a project as an xlsx workbook through libxlsxwriter: the project's details, a row per
 * component, a row per area and, when the options carry a batch, its figures. Write_Book creates
 * the workbook in the temporary file it is given, makes the shared Formats and runs one Write_
 * function after another. Those write their cells through a Sheet, which remembers any error and
 * the widest text of each column. Rows have to be written from top to bottom, because
 * constant-memory mode cannot go back to an earlier one. Fit_Columns and Ok therefore come last on
 * each sheet.
 */
#include "export/Project_workbook.h"

#include "evaluation/Batch_evaluation.h"
#include "evaluation/Component_evaluation.h"
#include "evaluation/Result_text.h"
#include "model/Labels.h"
#include "model/Rebound_project.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <deque>
#include <string_view>
#include <unordered_map>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

const char* const Workbook_Info_Sheet = "工程信息";
const char* const Workbook_Summary_Sheet = "构件汇总";
const char* const Workbook_Areas_Sheet = "测区明细";
const char* const Workbook_Batch_Sheet = "批量评定";

namespace {

namespace fs = std::filesystem;

// A font with Chinese glyphs on every system that opens the workbook.
constexpr const char* Cjk_Font = "宋体";
constexpr lxw_row_t Header_Row = 0;
constexpr double Min_Width = 4.0, Max_Width = 60.0;

bool Is_Ascii(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
    // pass as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Columns a text takes in the sheet: a Chinese character is about two digits wide.
double Text_Width(std::string_view utf8) {
    double width = 0;
    // A UTF-8 lead byte (0xC0 and up) counts 2 and the continuation bytes after it count nothing,
    // so "测区R1" is 2 + 2 + 1 + 1 = 6 wide.
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            width += 1;
        else if (b >= 0xC0)
            width += 2;
    }
    return width;
}

// The workbook owns these formats and frees them when it is closed.
struct Formats {
    lxw_format* Header = nullptr;
    lxw_format* Text = nullptr;
    lxw_format* Integer = nullptr;
    lxw_format* One = nullptr; // "0.0"
    lxw_format* Two = nullptr; // "0.00"
};

// One sheet being written row by row (constant-memory mode flushes a row once the next begins).
class Sheet {
public:
    Sheet(lxw_worksheet* sheet, const Formats& formats) : Ws(sheet), F(formats) {}

    // Has to be the first call on a sheet: it sizes Widths, and without that Widen ignores every
    // column.
    void Header(const std::vector<const char*>& titles, lxw_col_t frozen_columns) {
        Widths.assign(titles.size(), Min_Width);
        for (std::size_t c = 0; c < titles.size(); ++c)
            Text(Header_Row, static_cast<lxw_col_t>(c), titles[c], F.Header);
        worksheet_freeze_panes(Ws, Header_Row + 1, frozen_columns);
        Check(worksheet_repeat_rows(Ws, Header_Row, Header_Row));
        worksheet_set_paper(Ws, 9); // A4
        worksheet_set_landscape(Ws);
        // One page wide; a height of 0 leaves the number of pages down open.
        worksheet_fit_to_pages(Ws, 1, 0);
    }

    void Text(lxw_row_t row, lxw_col_t col, std::string_view utf8, lxw_format* format = nullptr) {
        // An empty text writes no cell at all and leaves the column width alone.
        if (utf8.empty())
            return;
        // The copy supplies the closing zero that the library needs and a string_view does not
        // promise.
        Check(worksheet_write_string(Ws, row, col, std::string(utf8).c_str(), format ? format : F.Text));
        // Header titles are bold and get a tenth more room.
        Widen(col, Text_Width(utf8) * (format == F.Header ? 1.1 : 1.0));
    }

    // A GBK text from a record.
    void Gbk_Text(lxw_row_t row, lxw_col_t col, const std::string& gbk) {
        // ASCII bytes are the same in GBK and UTF-8, and a Chinese character in GBK starts with a
        // byte above 0x80, so only texts that hold one need converting.
        if (Is_Ascii(gbk))
            Text(row, col, gbk);
        else
            Text(row, col, Gbk_To_Utf8(gbk));
    }

    void Integer(lxw_row_t row, lxw_col_t col, double value) {
        Check(worksheet_write_number(Ws, row, col, value, F.Integer));
        char digits[32];
        auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr;
        Widen(col, double(end - digits));
    }

    // What the window shows: a number cell holding the shown value when the text is a plain
    // decimal ("25.1"), the text itself otherwise ("<10.0", ">60.0", "-.-", ">6.0").
    void Shown(lxw_row_t row, lxw_col_t col, const std::string& text, lxw_format* number_format) {
        double value = 0;
        const char* first = text.data();
        const char* last = first + text.size();
        auto [end, ec] = std::from_chars(first, last, value);
        // The number has to use up the whole text; one that merely starts with digits stays a text
        // cell.
        if (first != last && ec == std::errc() && end == last) {
            Check(worksheet_write_number(Ws, row, col, value, number_format));
            Widen(col, double(text.size()));
        } else {
            Gbk_Text(row, col, text);
        }
    }

    // Column widths that fit what was written; called once the rows are all there.
    void Fit_Columns() {
        // Two characters of padding are added before the cap: a column with nothing wider than 4
        // ends at 6, and one with a text 80 wide ends at 60.
        for (std::size_t c = 0; c < Widths.size(); ++c)
            Check(worksheet_set_column(Ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                       std::min(Widths[c] + 2, Max_Width), nullptr));
    }

    bool Ok() const { return Good; }

private:
    // An error sticks: Good never returns to true, so writing can go on and one call of Ok at the
    // end tells whether every step worked.
    void Check(lxw_error error) {
        if (error != LXW_NO_ERROR)
            Good = false;
    }
    void Widen(lxw_col_t col, double width) {
        if (col < Widths.size() && width > Widths[col])
            Widths[col] = width;
    }

    lxw_worksheet* Ws;
    // Held by reference, so the Formats must outlive the Sheet.
    const Formats& F;
    std::vector<double> Widths;
    bool Good = true;
};

// The label tables are few and fixed: each is converted once.
class Label_Texts {
public:
    // The key is the address of the string, not its content. It may only be given strings that
    // stay in place as long as the cache lives; the address of a temporary could be used again and
    // bring up another label's text.
    const std::string& Utf8(const std::string& gbk) {
        auto found = Cache.find(&gbk);
        if (found == Cache.end())
            found = Cache.emplace(&gbk, Gbk_To_Utf8(gbk)).first;
        return found->second;
    }

private:
    std::unordered_map<const std::string*, std::string> Cache;
};

std::string Label_Of(const char* utf8_with_colon) {
    // Drops one full-width colon at the end, compared as its UTF-8 bytes: "工程名称：" becomes "工程名称",
    // and a label without a colon comes back unchanged.
    std::string label(utf8_with_colon);
    const std::string colon = "：";
    if (label.size() >= colon.size() && label.compare(label.size() - colon.size(), colon.size(), colon) == 0)
        label.resize(label.size() - colon.size());
    return label;
}

// The curve selector lists the curve files without their extension.
std::string Curve_Name(const std::string& curve_file) {
    const std::string ext = ".CUR";
    // A name that consists of nothing but the extension is kept whole.
    if (curve_file.size() > ext.size() &&
        curve_file.compare(curve_file.size() - ext.size(), ext.size(), ext) == 0)
        return curve_file.substr(0, curve_file.size() - ext.size());
    return curve_file;
}

// A component never evaluated gets empty result cells rather than texts for figures that were
// never computed.
bool Evaluated(const R_Component& c) {
    return !Never_Evaluated(c);
}

bool Write_Info(Sheet& sheet, const Rebound_Project& p) {
    sheet.Header({"项目", "内容"}, 0);
    // The project dialog's labels, in its order.
    const struct {
        const char* Label;
        const S_String* Value;
    } rows[] = {
        {"工程名称：", &p.Project_Name},
        {"工程地址：", &p.Project_Address},
        {"施工单位：", &p.Constructor},
        {"施工日期：", &p.Construction_Date},
        {"委托单位：", &p.Agent_Unit},
        {"委托日期：", &p.Agent_Date},
        {"设计单位：", &p.Design_Unit},
        {"报告日期：", &p.Report_Date},
        {"监理单位：", &p.Supervision_Unit},
        {"报告编号：", &p.Report_Serial},
        {"监督单位：", &p.Monitor},
        {"检测编号：", &p.Examine_Serial},
        {"混凝土生产单位", &p.Concrete_Producer},
        {"结构类型：", nullptr},
        {"检测单位：", &p.Examine_Unit},
        {"单位地址：", &p.Examine_Unit_Address},
        {"资质证号：", &p.Unit_Certification_Serial},
        {"邮编：", &p.Zip_Code},
        {"电话：", &p.Phone_No},
        {"传真：", &p.Fax_No},
    };
    lxw_row_t row = Header_Row + 1;
    for (const auto& r : rows) {
        sheet.Text(row, 0, Label_Of(r.Label));
        // The one row without a string field, 结构类型, takes its text from the project's
        // Architecture_Type.
        sheet.Gbk_Text(row, 1, r.Value ? r.Value->str() : Labels::Architecture(p.Architecture_Type));
        ++row;
    }
    sheet.Fit_Columns();
    return sheet.Ok();
}

const char* const Stale_Note = "（未重新计算）";

bool Write_Summary(Sheet& sheet, const Rebound_Project& p, const Formats& f,
                   const std::function<bool(const R_Component&)>& stale) {
    // Whether the note column is needed must be known before the header row is written, so the
    // components are searched first, up to the first stale one. Without a `stale` function the
    // column is left out.
    bool any_stale = false;
    if (stale)
        for (int i = 0; i < p.Components_Number() && !any_stale; ++i)
            any_stale = stale(*p.Get_Component(i));
    // The order of the titles fixes the column numbers used for the cells below. These 22 take
    // columns 0 to 21, so the note that may follow lands in column 22.
    std::vector<const char*> titles = {"序号",       "构件名称",   "检测日期",   "生产日期",     "强度等级",
                                       "泵送",       "测区数",     "碳化深度",   "碳化深度均值", "强度平均值",
                                       "强度标准差", "强度最小值", "强度推定值", "芯样强度修正", "测强曲线",
                                       "检测依据",   "仪器型号",   "仪器编号",   "测试人员",     "上岗证号",
                                       "备注",       "选中"};
    if (any_stale)
        titles.push_back("说明");
    sheet.Header(titles, 2);
    lxw_row_t row = Header_Row + 1;
    for (int i = 0; i < p.Components_Number(); ++i, ++row) {
        const R_Component& c = *p.Get_Component(i);
        const Component_Texts t = Component_Panel_Texts(c);
        sheet.Integer(row, 0, i + 1);
        sheet.Gbk_Text(row, 1, c.Name.str());
        sheet.Gbk_Text(row, 2, c.Test_Date.str());
        sheet.Gbk_Text(row, 3, c.Produced_Date.str());
        sheet.Gbk_Text(row, 4, c.Grade_Text());
        sheet.Gbk_Text(row, 5, c.Pump_Text());
        sheet.Integer(row, 6, c.Areas_Number);
        sheet.Gbk_Text(row, 7, Labels::Depth_Style(c.Depth_Input_Style));
        sheet.Shown(row, 8, t.Depth_Avg, f.One);
        if (Evaluated(c)) {
            sheet.Shown(row, 9, t.Strength_Avg, f.One);
            sheet.Shown(row, 10, t.Strength_Sd, f.Two);
            sheet.Shown(row, 11, t.Strength_Min, f.One);
            sheet.Shown(row, 12, t.Strength_E, f.One);
        }
        sheet.Shown(row, 13, t.Core_Strength_Corr, f.One);
        sheet.Gbk_Text(row, 14, Curve_Name(c.Curve_File.str()));
        sheet.Gbk_Text(row, 15, c.Examine_Basis.str());
        sheet.Gbk_Text(row, 16, c.Device_Type.str());
        sheet.Gbk_Text(row, 17, c.Device_Num.str());
        sheet.Gbk_Text(row, 18, c.Tester.str());
        sheet.Gbk_Text(row, 19, c.Certificate_Serial.str());
        sheet.Gbk_Text(row, 20, c.Bak_Info.str());
        sheet.Text(row, 21, c.Get_Checked() ? "是" : "否");
        if (any_stale && stale(c))
            sheet.Text(row, 22, Stale_Note);
    }
    sheet.Fit_Columns();
    return sheet.Ok();
}

const std::vector<const char*>& Area_Titles() {
    // 28 titles for columns 0 to 27, in the order Write_Areas fills them; the sixteen readings
    // stand in columns 2 to 17.
    static const std::vector<const char*> titles = {
        "构件名称",   "测区",     "R1",     "R2",       "R3",       "R4",         "R5",
        "R6",         "R7",       "R8",     "R9",       "R10",      "R11",        "R12",
        "R13",        "R14",      "R15",    "R16",      "碳化深度", "弹击角度",   "弹击面",
        "平均回弹值", "角度修正", "面修正", "泵送修正", "换算强度", "修正后强度", "芯样修正强度"};
    return titles;
}

// The grid's columns 1 to 26 for every area of every component, on as many sheets as the rows need.
bool Write_Areas(lxw_workbook* book, const Rebound_Project& p, const Formats& f, std::size_t rows_per_sheet) {
    Label_Texts labels;
    std::deque<Sheet> done; // a deque keeps the current sheet where it is as sheets are added
    std::size_t sheet_number = 1;
    // Adds the next area sheet with its header filled in. The first has the plain name, the
    // following ones a number: "测区明细", "测区明细(2)", "测区明细(3)".
    auto next_sheet = [&]() -> Sheet* {
        std::string name = Workbook_Areas_Sheet;
        if (sheet_number > 1)
            name += "(" + std::to_string(sheet_number) + ")";
        ++sheet_number;
        lxw_worksheet* ws = workbook_add_worksheet(book, name.c_str());
        if (!ws)
            return nullptr;
        done.emplace_back(ws, f);
        done.back().Header(Area_Titles(), 2);
        return &done.back();
    };
    // The first sheet is made before any area is looked at, so a project without areas still gets
    // one with its header.
    Sheet* sheet = next_sheet();
    if (!sheet)
        return false;
    // An xlsx sheet has 1048576 rows and the header takes one, which leaves 1048575. A setting of
    // 0 counts as 1.
    rows_per_sheet = std::clamp<std::size_t>(rows_per_sheet, 1, 1048575);
    std::size_t used = 0;
    for (int i = 0; i < p.Components_Number(); ++i) {
        const R_Component& c = *p.Get_Component(i);
        // Converted once per component, since the same name is repeated on each of its area rows.
        const std::string name = Is_Ascii(c.Name.str()) ? c.Name.str() : Gbk_To_Utf8(c.Name.str());
        const bool evaluated = Evaluated(c);
        const float core = c.Core_Strength_Corr;
        const unsigned areas = std::min(c.Areas_Number, R_Component::Max_Areas);
        for (unsigned a = 0; a < areas; ++a) {
            // A new sheet begins only when another row is waiting. With 3 rows to a sheet, 7 areas
            // fill sheets of 3, 3 and 1, while 6 areas fill two and leave no empty third.
            if (used == rows_per_sheet) {
                // The full sheet gets its column widths and its error check here, before `sheet`
                // moves on to the next one.
                sheet->Fit_Columns();
                if (!sheet->Ok() || !(sheet = next_sheet()))
                    return false;
                used = 0;
            }
            // The first area, with `used` at 0, lands in row 1, just below the header.
            const lxw_row_t row = static_cast<lxw_row_t>(Header_Row + 1 + used++);
            const R_Area& area = c.Area(a);
            sheet->Text(row, 0, name);
            sheet->Integer(row, 1, a + 1);
            for (lxw_col_t k = 0; k < 16; ++k)
                sheet->Integer(row, 2 + k, area.Rebounds[k]);
            sheet->Shown(row, 18, area.Depth_Text(), f.One);
            sheet->Text(row, 19, labels.Utf8(area.Angle_Text()));
            sheet->Text(row, 20, labels.Utf8(area.Side_Text()));
            // The columns so far hold what was entered and are written in any case; columns 21 to
            // 27 hold results and stay empty for a component never evaluated.
            if (!evaluated)
                continue;
            sheet->Shown(row, 21, Result_Text::One_Decimal(area.Rebound_Avg, false), f.One);
            sheet->Shown(row, 22, Result_Text::One_Decimal(area.Angle_Corr, false), f.One);
            sheet->Shown(row, 23, Result_Text::One_Decimal(area.Side_Corr, false), f.One);
            sheet->Shown(row, 24, Result_Text::One_Decimal(area.Pump_Corr, false), f.One);
            // The grid shows the converted strength as the corrected one less the pumping part.
            sheet->Shown(row, 25, Result_Text::Strength(area.Strength_Corrected - area.Pump_Corr, false),
                         f.One);
            sheet->Shown(row, 26, Result_Text::Strength(area.Strength_Corrected, false), f.One);
            // The limits of the strength text apply after the factor: 58.0 with a factor of 1.1
            // makes 63.8 and shows ">60.0", which becomes a text cell.
            sheet->Shown(row, 27, Result_Text::Strength(area.Strength_Corrected * core, false), f.One);
        }
    }
    sheet->Fit_Columns();
    return std::all_of(done.begin(), done.end(), [](const Sheet& s) { return s.Ok(); });
}

bool Write_Batch(Sheet& sheet, const Workbook_Batch& b, const Formats& f) {
    sheet.Header({"项目", "数值"}, 0);
    lxw_row_t row = Header_Row + 1;
    sheet.Text(row, 0, "构件数");
    // A label and its value share a row; the increment in the second call moves on to the next
    // one.
    sheet.Integer(row++, 1, double(b.Components));
    sheet.Text(row, 0, "测区数");
    sheet.Integer(row++, 1, double(b.Areas));
    sheet.Text(row, 0, Label_Of("测强曲线："));
    sheet.Gbk_Text(row++, 1, Batch_Curves_Text(b.Curve_Files));
    // The status strip's labels and texts.
    const struct {
        const char* Label;
        const std::string* Text;
        lxw_format* Format;
    } figures[] = {
        {"测区强度平均值：", &b.Strength_Avg, f.One},
        {"测区强度标准差：", &b.Strength_Sd, f.Two},
        {"测区强度最小值：", &b.Strength_Min, f.One},
        {"批构件强度推定值：", &b.Strength_E, f.One},
    };
    for (const auto& figure : figures) {
        sheet.Text(row, 0, Label_Of(figure.Label));
        // The figures arrive as finished texts, and Shown turns those that are plain decimals back
        // into number cells.
        sheet.Shown(row++, 1, *figure.Text, figure.Format);
    }
    sheet.Text(row, 0, Label_Of("强度等级："));
    sheet.Gbk_Text(row++, 1, b.Strength_Grade);
    // The checks never block a batch; the sheet names them as the status strip does.
    std::string checks;
    // The separator is put into GBK like the texts around it, because Gbk_Text converts the joined
    // line as a whole.
    for (const std::string& text : b.Checks)
        checks += (checks.empty() ? "" : Gbk("；")) + text;
    sheet.Text(row, 0, "批量评定说明");
    // When there are no checks the joined text is empty, so the label stands alone in its row.
    sheet.Gbk_Text(row++, 1, checks);
    if (b.Stale) {
        sheet.Text(row, 0, "说明");
        sheet.Text(row++, 1, Stale_Note);
    }
    sheet.Fit_Columns();
    return sheet.Ok();
}

// Returns null when the library cannot create the format; Write_Book tests all five before it adds
// a sheet.
lxw_format* Make_Format(lxw_workbook* book, const char* number_format, bool bold) {
    lxw_format* format = workbook_add_format(book);
    if (!format)
        return nullptr;
    format_set_font_name(format, Cjk_Font);
    // Without a number format the cell keeps the library's general one.
    if (number_format)
        format_set_num_format(format, number_format);
    // Centred, as the window's grid shows its cells.
    format_set_align(format, LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are kept apart by the library, so this call does not undo
    // the centring above.
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (bold) {
        format_set_bold(format);
        format_set_bottom(format, LXW_BORDER_THIN);
    }
    return format;
}

// libxlsxwriter prints its own "[ERROR] ..." lines to standard error; our callers say what
// failed in the user's words, so its lines go to the null device while it works.
class Quiet_Stderr {
public:
    Quiet_Stderr() {
        // Whatever is still buffered belongs to the real standard error and has to go out before
        // the switch.
        std::fflush(stderr);
#ifdef _WIN32
        const int null_fd = _open("NUL", _O_WRONLY);
        // Standard error is copied only once the null device is open. If either step fails Saved_
        // is -1 and nothing is redirected. Descriptor 2 belongs to the whole process, so while the
        // switch lasts, output from other threads to it is dropped as well.
        Saved_ = null_fd >= 0 ? _dup(2) : -1;
        if (Saved_ >= 0)
            _dup2(null_fd, 2);
        // Descriptor 2 is now a duplicate of its own, so the first handle is no longer needed.
        if (null_fd >= 0)
            _close(null_fd);
#else
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // The copy takes a number from 3 up, clear of the standard descriptors, and is closed on
        // exec so that child processes do not inherit it.
        Saved_ = null_fd >= 0 ? ::fcntl(2, F_DUPFD_CLOEXEC, 3) : -1;
        if (Saved_ >= 0)
            ::dup2(null_fd, 2);
        if (null_fd >= 0)
            ::close(null_fd);
#endif
    }
    ~Quiet_Stderr() {
        // Lines still buffered must go to the null device before the real standard error is put
        // back, or they would show up there after all.
        std::fflush(stderr);
        if (Saved_ < 0)
            return;
#ifdef _WIN32
        _dup2(Saved_, 2);
        _close(Saved_);
#else
        ::dup2(Saved_, 2);
        ::close(Saved_);
#endif
    }
    // A copy would restore and close the same saved descriptor a second time.
    Quiet_Stderr(const Quiet_Stderr&) = delete;
    Quiet_Stderr& operator=(const Quiet_Stderr&) = delete;

private:
    int Saved_ = -1;
};

bool Write_Book(const fs::path& file, const Rebound_Project& project, const Workbook_Options& options) {
    // Declared first so that it is destroyed last: messages printed while the workbook is closed
    // are silenced too.
    const Quiet_Stderr quiet;
    lxw_workbook_options book_options{};
    // Every row goes to disk as the next begins: a large project never sits in memory twice.
    book_options.constant_memory = LXW_TRUE;
    const std::u8string name = file.u8string();
    lxw_workbook* book = workbook_new_opt(reinterpret_cast<const char*>(name.c_str()), &book_options);
    if (!book)
        return false;
    Formats f;
    f.Header = Make_Format(book, nullptr, true);
    f.Text = Make_Format(book, nullptr, false);
    f.Integer = Make_Format(book, "0", false);
    f.One = Make_Format(book, "0.0", false);
    f.Two = Make_Format(book, "0.00", false);
    bool ok = f.Header && f.Text && f.Integer && f.One && f.Two;
    // Each sheet is added only if the step before it worked, so a null `summary` stands for a
    // failure anywhere up to here. The order of these calls is the order of the tabs.
    lxw_worksheet* info = ok ? workbook_add_worksheet(book, Workbook_Info_Sheet) : nullptr;
    lxw_worksheet* summary = info ? workbook_add_worksheet(book, Workbook_Summary_Sheet) : nullptr;
    ok = summary != nullptr;
    if (ok) {
        Sheet info_sheet(info, f);
        Sheet summary_sheet(summary, f);
        // Stops at the first part that fails. Write_Areas adds its own sheets, which puts them
        // after the summary and before the batch sheet.
        ok = Write_Info(info_sheet, project) && Write_Summary(summary_sheet, project, f, options.Stale) &&
             Write_Areas(book, project, f, options.Area_Rows_Per_Sheet);
    }
    if (ok && options.Batch) {
        lxw_worksheet* batch = workbook_add_worksheet(book, Workbook_Batch_Sheet);
        ok = batch != nullptr;
        if (ok) {
            Sheet batch_sheet(batch, f);
            ok = Write_Batch(batch_sheet, *options.Batch, f);
        }
    }
    // Closing writes the file and frees the workbook, whatever went before.
    const lxw_error closed = workbook_close(book);
    // An error in any sheet makes the result false even if the file itself was closed without
    // trouble.
    return ok && closed == LXW_NO_ERROR;
}

} // namespace

bool Write_Project_Workbook(const fs::path& target, const Rebound_Project& project,
                            const Workbook_Options& options) {
    // The workbook is built under the temporary path passed to the lambda, not under `target`, and
    // the result of Write_Book is handed back through it.
    return Write_File_Atomic_Named(target,
                                   [&](const fs::path& temp) { return Write_Book(temp, project, options); });
}
