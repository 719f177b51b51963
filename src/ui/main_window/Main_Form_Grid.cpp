// The area grid of the main window: its rows, the reading entry and the three selectors.
#include "ui/main_window/Main_Form_Unit.h"

#include "evaluation/Component_evaluation.h"
#include "evaluation/Core_correction.h"
#include "evaluation/Result_text.h"
#include "model/Labels.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui/main_window/Areas_grid_view.h"
#include "ui_Main_Form_Unit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr int Grid_Columns = 29;
constexpr int Deep_Column = 17, Angle_Column = 18, Side_Column = 19;
// The factor-corrected strength, the core (or cube) strength typed in, the core-corrected strength.
constexpr int Factor_Column = 26, Core_Column = 27, Core_Corrected_Column = 28;
// Pixels a cell's text needs beside it: the grid line and the focus frame.
constexpr int Cell_Padding = 4;
// The edit triggers of the grid while a component is shown; with none it takes no typing.
constexpr QAbstractItemView::EditTriggers Grid_Edit_Triggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
constexpr int Reading_Widths[16] = {32, 30, 31, 31, 31, 31, 31, 32, 32, 31, 32, 32, 32, 31, 33, 32};

const char* const Header_Texts[] = {"碳化\n(mm)", "弹击\n角度", "弹击\n面",   "平均\n回弹",   "角度\n修正",
                                    "面\n修正",   "泵送\n修正", "换算\n强度", "修正后\n强度", "系数修\n正强度",
                                    "芯样\n强度",   "芯样修\n正强度"};

QString Q(const std::string& gbk) {
    return Qt_From_Gbk(gbk);
}

// A decimal integer, sign allowed, nothing else around it.
std::optional<int32_t> Parse_Int(const QString& text) {
    const std::string bytes = text.toStdString();
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    if (first != last && *first == '+')
        ++first;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (first == last || ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// The widest text column `column` can show: its header lines, and in its cells every text the
// window writes there.
QStringList Column_Texts(int column) {
    QStringList texts;
    if (column == 0) {
        texts << QStringLiteral("50");
    } else if (column <= 16) {
        for (int v = 0; v <= 255; ++v)
            texts << QString::number(v);
    } else if (column == Deep_Column) {
        for (int i = 0; i < Labels::Depth_Count; ++i)
            texts << Q(Labels::Depth(unsigned(i)));
    } else if (column == Angle_Column) {
        for (int i = 0; i < Labels::Angle_Count; ++i)
            texts << Q(Labels::Angle(unsigned(i)));
    } else if (column == Side_Column) {
        for (int i = 0; i < Labels::Side_Count; ++i)
            texts << Q(Labels::Side(unsigned(i)));
    } else if (column == Core_Column) {
        texts << QStringLiteral("150.0");
    } else if (column < 24) {
        // One decimal: a mean of readings up to 255, corrections of tables bounded by +-99.
        texts << QStringLiteral("255.0") << QStringLiteral("-99.0") << QStringLiteral("-88.8");
    } else {
        texts << QStringLiteral("<10.0") << QStringLiteral(">60.0") << QStringLiteral("58.8")
              << QStringLiteral("-.-");
    }
    return texts;
}

// The narrowest widths, never below the standard ones, at which every text shows whole in the
// grid's font: fonts differ between desktops, and a cut "<10.0" reads as a wrong number.
void Fit_Column_Widths(QTableWidget* grid) {
    const QFontMetrics cell(grid->font());
    const QFontMetrics head(grid->horizontalHeader()->font());
    const int head_margin =
        2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
    // The sixteen reading columns hold the same texts: measure them once.
    int reading_need = -1;
    for (int column = 0; column < grid->columnCount(); ++column) {
        const bool reading = column >= 1 && column <= 16;
        int need = 0;
        if (reading && reading_need >= 0) {
            need = reading_need;
        } else {
            for (const QString& text : Column_Texts(column))
                need = std::max(need, cell.horizontalAdvance(text) + Cell_Padding);
            if (reading)
                reading_need = need;
        }
        if (QTableWidgetItem* header = grid->horizontalHeaderItem(column))
            for (const QString& line : header->text().split('\n'))
                need = std::max(need, head.horizontalAdvance(line) + head_margin);
        grid->setColumnWidth(column, std::max(grid->columnWidth(column), need));
    }
}

} // namespace

void TMain_Form::Build_Grid() {
    QTableWidget* grid = ui->Areas_Grid;
    // The row header is never shown: hidden first, it measures nothing as the font changes.
    grid->verticalHeader()->hide();
    // The font before the columns, so the header measures its texts once.
    QFont font = grid->font();
    font.setPixelSize(12);
    grid->setFont(font);
    grid->horizontalHeader()->setFont(font);
    grid->setColumnCount(Grid_Columns);
    QStringList headers{QStringLiteral("0")};
    for (int i = 1; i <= 16; ++i)
        headers << QString::number(i);
    for (const char* text : Header_Texts)
        headers << QString::fromUtf8(text);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->setDefaultSectionSize(30);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setMinimumHeight(40);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    grid->horizontalHeader()->setHighlightSections(false);
    // The narrow reading columns are narrower than some styles' default minimum (Windows').
    grid->horizontalHeader()->setMinimumSectionSize(20);
    grid->setColumnWidth(0, 40);
    for (int i = 0; i < 16; ++i)
        grid->setColumnWidth(i + 1, Reading_Widths[i]);
    for (int column = Deep_Column; column < Grid_Columns; ++column)
        grid->setColumnWidth(column, 40);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The narrow result columns must show "<10.0" and ">60.0" whole.
    grid->setTextElideMode(Qt::ElideNone);
    Fit_Column_Widths(grid);
    Grid_Delegate = new Areas_Grid_Delegate(grid);
    Grid_Delegate->Set_Edit_Handler(
        [this](int column, int row, const QString& text) {
            // A core strength is taken whole when its editor closes, not digit by digit.
            if (column == Core_Column)
                return;
            Areas_GridSetEditText(column, row, text);
            Note_Component_Edit(QStringLiteral("输入回弹值"), -1);
        });
    Grid_Delegate->Set_Closed_Handler([this](int column, int row) {
        if (column == Core_Column) {
            const QTableWidgetItem* item = ui->Areas_Grid->item(row - 1, column);
            Store_Core(row - 1, item ? item->text() : QString());
            return;
        }
        Show_Stored_Reading(row - 1, column);
    });
    grid->setItemDelegate(Grid_Delegate);
    Deep_Selector = Make_Selector(&Labels::Depth, Labels::Depth_Count);
    Deep_Selector->setObjectName(QStringLiteral("Deep_Selector"));
    Angle_Selector = Make_Selector(&Labels::Angle, Labels::Angle_Count);
    Angle_Selector->setObjectName(QStringLiteral("Angle_Selector"));
    Side_Selector = Make_Selector(&Labels::Side, Labels::Side_Count);
    Side_Selector->setObjectName(QStringLiteral("Side_Selector"));
    connect(Deep_Selector, &QComboBox::activated, this, &TMain_Form::Deep_SelectorChange);
    connect(Angle_Selector, &QComboBox::activated, this, &TMain_Form::Angle_SelectorChange);
    connect(Side_Selector, &QComboBox::activated, this, &TMain_Form::Side_SelectorChange);
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { Areas_GridSelectCell(row + 1, column); });
}

QComboBox* TMain_Form::Make_Selector(const std::string& (*label)(unsigned), int count) {
    auto* selector = new QComboBox(ui->Areas_Grid->viewport());
    for (int i = 0; i < count; ++i)
        selector->addItem(Q(label(static_cast<unsigned>(i))));
    selector->hide();
    return selector;
}

void TMain_Form::Show_Areas(R_Component& component) {
    QTableWidget* grid = ui->Areas_Grid;
    grid->setEditTriggers(Grid_Edit_Triggers);
    const int areas = static_cast<int>(std::min(component.Areas_Number, R_Component::Max_Areas));
    // A component without areas shows no row: a blank one would take typing that goes nowhere.
    const int rows = areas;
    grid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < Grid_Columns; ++column) {
            if (grid->item(row, column))
                continue;
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (column == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(grid->palette().button());
            }
            grid->setItem(row, column, item);
        }
        grid->item(row, 0)->setText(QString::number(row + 1));
    }
    const float core = component.Core_Strength_Corr;
    const Core_Correction::Result cores = Core_Correction::Of_Component(component);
    const bool never = Never_Evaluated(component);
    auto strength = [never](float value) {
        return never ? std::string("-.-") : Result_Text::Strength(value, false);
    };
    for (int a = 0; a < areas; ++a) {
        R_Area& area = component.Area(static_cast<unsigned>(a));
        auto set = [grid, a](int column, const std::string& gbk) { grid->item(a, column)->setText(Q(gbk)); };
        for (int k = 0; k < 16; ++k)
            grid->item(a, k + 1)->setText(QString::number(area.Rebounds[k]));
        set(17, area.Depth_Text());
        set(18, area.Angle_Text());
        set(19, area.Side_Text());
        set(20, Result_Text::One_Decimal(area.Rebound_Avg, false));
        set(21, Result_Text::One_Decimal(area.Angle_Corr, false));
        set(22, Result_Text::One_Decimal(area.Side_Corr, false));
        set(23, Result_Text::One_Decimal(area.Pump_Corr, false));
        area.Strength_Converted = area.Strength_Corrected - area.Pump_Corr;
        set(24, strength(area.Strength_Converted));
        set(25, strength(area.Strength_Corrected));
        const float core_strength = area.Strength_Corrected * core;
        set(Factor_Column, strength(core_strength));
        set(Core_Column, Core_Correction::Has_Core(area.Reserved) ? Result_Text::One_Decimal(area.Reserved, false)
                                                                   : std::string());
        set(Core_Corrected_Column,
            cores.Applied ? Core_Correction::Corrected_Text(cores, std::size_t(a)) : std::string());
    }
}

void TMain_Form::Set_Cell_Text(int row, int column, const QString& text) {
    if (QTableWidgetItem* item = ui->Areas_Grid->item(row, column))
        item->setText(text);
    const QModelIndex open = Grid_Delegate->Editor_Index();
    if (open.isValid() && open.row() == row && open.column() == column)
        Grid_Delegate->Set_Editor_Text(text);
}

void TMain_Form::Show_Stored_Reading(int row, int column) {
    // A refused or half-typed entry ("4044" at the last reading, a digit on a row without an area)
    // would otherwise stay in the cell while the component holds something else.
    if (column < 1 || column > 16)
        return;
    QTableWidgetItem* item = ui->Areas_Grid->item(row, column);
    if (!item)
        return;
    const R_Component* c = Cur_Component();
    const bool in_use =
        c && row >= 0 && row < static_cast<int>(std::min(c->Areas_Number, R_Component::Max_Areas));
    item->setText(in_use ? QString::number(c->Area(static_cast<unsigned>(row)).Rebounds[column - 1])
                         : QString());
}

void TMain_Form::Queue_Move_To(int row, int column) {
    // The move closes the editor that is reporting this change, so it waits for the event loop;
    // the new cell's editor opens at once so typing goes on without a click.
    QMetaObject::invokeMethod(
        this,
        [this, row, column] {
            Areas_Grid_View* grid = ui->Areas_Grid;
            if (row >= grid->rowCount())
                return;
            grid->Quiet_Focus = true;
            grid->setCurrentCell(row, column);
            if (QTableWidgetItem* item = grid->item(row, column))
                grid->editItem(item);
            grid->Quiet_Focus = false;
        },
        Qt::QueuedConnection);
}

void TMain_Form::Areas_GridSetEditText(int column, int row, const QString& text) {
    if (column == Deep_Column)
        return;
    R_Component* c = Cur_Component();
    if (!c || text.isEmpty())
        return;
    if (column >= Angle_Column) {
        Show_Areas(*c);
        // The editor shows the stored content too, even where the cell's text did not change.
        const QModelIndex open = Grid_Delegate->Editor_Index();
        if (open.isValid())
            Grid_Delegate->Set_Editor_Text(open.data().toString());
        return;
    }
    if (column < 1 || column > 16)
        return;
    const int k = column - 1, a = row - 1;
    if (a < 0 || a >= static_cast<int>(std::min(c->Areas_Number, R_Component::Max_Areas)))
        return;
    R_Area& area = c->Area(static_cast<unsigned>(a));
    const bool forced = text.endsWith('n') || text.endsWith('N');
    const QString number = forced ? text.chopped(1) : text;
    auto parsed = Parse_Int(number);
    if (!parsed) {
        // A lone sign is the start of a negative entry ("-1n"), not yet a wrong one.
        if (number == QLatin1String("-"))
            return;
        Trace_Sink("Areas grid data 2 int convert error.");
        Set_Cell_Text(row - 1, column, QString::number(area.Rebounds[k]));
        return;
    }
    const auto value = static_cast<uint8_t>(static_cast<uint32_t>(*parsed) & 0xFFu);
    if (!((value >= 10 && value <= 98) || forced))
        return;
    Set_Cell_Text(row - 1, column, QString::number(value));
    area.Rebounds[k] = value;
    if (k < 15)
        Queue_Move_To(row - 1, column + 1);
    else if (row < ui->Areas_Grid->rowCount())
        Queue_Move_To(row, 1);
}

void TMain_Form::Areas_GridSelectCell(int row, int column) {
    Deep_Selector->hide();
    Angle_Selector->hide();
    Side_Selector->hide();
    Cur_Area_Index = row - 1;
    R_Component* c = Cur_Component();
    const bool has_area = c && row >= 1 && row - 1 < static_cast<int>(R_Component::Max_Areas);
    const R_Area* area = has_area ? &c->Area(static_cast<unsigned>(row - 1)) : nullptr;
    if (column == Deep_Column)
        Place_Selector(Deep_Selector, row, column, area ? area->Depth_Index : -1);
    else if (column == Angle_Column)
        Place_Selector(Angle_Selector, row, column, area ? area->Angle_Index : -1);
    else if (column == Side_Column)
        Place_Selector(Side_Selector, row, column, area ? area->Side_Index : -1);
    else
        Cur_Area_Index = -1;
}

void TMain_Form::Place_Selector(QComboBox* selector, int row, int column, int index) {
    if (row < 1)
        return;
    const QRect cell = ui->Areas_Grid->visualRect(ui->Areas_Grid->model()->index(row - 1, column));
    selector->setGeometry(cell.x() - 1, cell.y(), cell.width() + 4, cell.height());
    if (index >= 0)
        selector->setCurrentIndex(std::min(index, selector->count() - 1));
    selector->show();
    selector->raise();
    selector->setFocus();
}

void TMain_Form::Store_Selector(QComboBox* selector, int column, uint8_t R_Area::*field, int index) {
    R_Component* c = Cur_Component();
    if (!c) {
        Ui_Prompts::Get().Message(QStringLiteral("未选择构件"));
        return;
    }
    // Only areas in use take a value; the grid's one row of a component without areas has none.
    if (Cur_Area_Index < 0 ||
        Cur_Area_Index >= static_cast<int>(std::min(c->Areas_Number, R_Component::Max_Areas)))
        return;
    c->Area(static_cast<unsigned>(Cur_Area_Index)).*field = static_cast<uint8_t>(index);
    Set_Cell_Text(Cur_Area_Index, column, selector->itemText(index));
}

void TMain_Form::Deep_SelectorChange(int index) {
    Store_Selector(Deep_Selector, Deep_Column, &R_Area::Depth_Index, index);
}
void TMain_Form::Angle_SelectorChange(int index) {
    Store_Selector(Angle_Selector, Angle_Column, &R_Area::Angle_Index, index);
}
void TMain_Form::Side_SelectorChange(int index) {
    Store_Selector(Side_Selector, Side_Column, &R_Area::Side_Index, index);
}
