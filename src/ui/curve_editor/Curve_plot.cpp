/*
 * Draws a table as a chart, one line per column, with two marker series on top for faulty cells
 * and for the selected cell. Show_Table takes the table, matches the number of lines to its
 * columns, refills points and names, and sets the axes. Mark_Cell then rings a cell of that same
 * table. The table is kept by pointer, not copied, so it must stay alive until Show_Table is
 * called with another one or with null.
 */
#include "ui/curve_editor/Curve_plot.h"

#include "curves/Curve_table_text.h"
#include "curves/S_table.h"
#include "prompts/Gbk_qt.h"
#include "reports/Chart_look.h"

#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

struct Axis_Titles {
    const char16_t* Row;
    const char16_t* Value;
};

Axis_Titles Titles_Of(Curve_Plot::Kind kind) {
    switch (kind) {
    case Curve_Plot::Kind::Strength:
        return {u"回弹值", u"强度（MPa）"};
    case Curve_Plot::Kind::Angle:
        return {u"回弹值", u"角度修正值"};
    case Curve_Plot::Kind::Side:
        return {u"回弹值", u"测试面修正值"};
    case Curve_Plot::Kind::Pump:
        break;
    }
    // A pump correction is looked up by strength, so its row axis carries the strength title, not
    // the rebound value of the other three kinds.
    return {u"强度（MPa）", u"泵送修正值（MPa）"};
}

// Distinct at a glance on screen and told apart by dash pattern on a black-and-white print.
QPen Line_Pen(int column) {
    static const QColor colours[] = {QColor(0x1f, 0x4e, 0x9a), QColor(0xb8, 0x4a, 0x3e),
                                     QColor(0x3a, 0x8f, 0x5c), QColor(0xc2, 0x8a, 0x2b),
                                     QColor(0x6a, 0x3d, 0x9a), QColor(0x20, 0x20, 0x20)};
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    // The pattern changes after six colours: column 7 gets colour 1 and style 1, a dashed line.
    // The pairs repeat from column 24, which looks like column 0.
    return QPen(colours[column % 6], 1.5, styles[(column / 6) % 4]);
}

} // namespace

Curve_Plot::Curve_Plot(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("Curve_Plot"));
    Plot = new QChart;
    setChart(Plot);
    setRenderHint(QPainter::Antialiasing);
    // The legend below the plot: a table's thirteen columns do not fit beside it.
    Apply_Chart_Look(*Plot, Qt::AlignBottom, 2);
    Row_Axis = new QValueAxis(Plot);
    Value_Axis = new QValueAxis(Plot);
    for (QValueAxis* axis : {Row_Axis, Value_Axis})
        axis->setLabelFormat(QStringLiteral("%.0f"));
    Add_Chart_Axes(*Plot, Row_Axis, Value_Axis);
    Faults = new QScatterSeries(Plot);
    Faults->setName(QStringLiteral("不单调"));
    Faults->setMarkerShape(QScatterSeries::MarkerShapeStar);
    Faults->setMarkerSize(16);
    Faults->setColor(QColor(0xd0, 0x00, 0x00));
    Faults->setBorderColor(QColor(0x20, 0x20, 0x20));
    Selected = new QScatterSeries(Plot);
    Selected->setName(QStringLiteral("所选单元格"));
    Selected->setMarkerSize(14);
    Selected->setColor(Qt::transparent);
    Selected->setBorderColor(Qt::black);
    Selected->setPen(QPen(Qt::black, 2.5));
    for (QScatterSeries* s : {Faults, Selected}) {
        Plot->addSeries(s);
        s->attachAxis(Row_Axis);
        s->attachAxis(Value_Axis);
    }
}

void Curve_Plot::Show_Table(const S_Table* table, Kind kind, const std::vector<Table_Cell>& faults) {
    // The value count must agree with the rows and columns, or Get_Value could be asked for a cell
    // that is not there. An unusable table is treated as none: the lines go and the markers are
    // emptied.
    const bool usable =
        table && table->Row_Count > 0 && table->Column_Count > 0 &&
        table->Values.size() == std::size_t(table->Row_Count) * std::size_t(table->Column_Count);
    Table = usable ? table : nullptr;
    const int columns = Table ? Table->Column_Count : 0;
    // Lines come and go with the columns; those kept are refilled.
    while (static_cast<int>(Lines.size()) > columns) {
        // removeSeries hands ownership back to the caller, so the line has to be deleted here.
        Plot->removeSeries(Lines.back());
        delete Lines.back();
        Lines.pop_back();
    }
    while (static_cast<int>(Lines.size()) < columns) {
        auto* line = new QLineSeries(Plot);
        // The line is not in the list yet, so the list's size is its column index.
        line->setPen(Line_Pen(static_cast<int>(Lines.size())));
        // Under the markers, so a starred cell stays visible.
        Plot->removeSeries(Faults);
        Plot->removeSeries(Selected);
        Plot->addSeries(line);
        for (QAbstractSeries* s :
             {static_cast<QAbstractSeries*>(Faults), static_cast<QAbstractSeries*>(Selected)})
            Plot->addSeries(s);
        // Removing a series from the chart also detaches its axes, so both marker series are
        // attached again along with the new line.
        for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(Faults),
                                   static_cast<QAbstractSeries*>(Selected)}) {
            s->attachAxis(Row_Axis);
            s->attachAxis(Value_Axis);
        }
        Lines.push_back(line);
    }
    // These bounds stand when no cell is finite: the margin of 1 then gives a value axis from -1
    // to 2 before rounding.
    float low = 0, high = 1;
    bool first = true;
    for (int c = 0; c < columns; ++c) {
        QList<QPointF> points;
        points.reserve(Table->Row_Count);
        for (int r = 0; r < Table->Row_Count; ++r) {
            const float v = Table->Get_Value(r, c);
            // A damaged file's NaN or infinity is left out of the line and of the range.
            if (!std::isfinite(v))
                continue;
            points.append(QPointF(Curve_Row_Value(*Table, r), v));
            low = first ? v : std::min(low, v);
            high = first ? v : std::max(high, v);
            first = false;
        }
        Lines[std::size_t(c)]->replace(points);
        Lines[std::size_t(c)]->setName(Qt_From_Gbk(Table->Get_Title(c).str()));
    }
    QList<QPointF> stars;
    for (const Table_Cell& cell : faults)
        if (Table && cell.Row < Table->Row_Count && cell.Column < columns)
            stars.append(QPointF(Curve_Row_Value(*Table, cell.Row), Table->Get_Value(cell.Row, cell.Column)));
    Faults->replace(stars);
    // Hides the legend entry when there is nothing to star. It is set on each call because adding
    // the series again makes a new, visible entry.
    for (QLegendMarker* marker : Plot->legend()->markers(Faults))
        marker->setVisible(!stars.isEmpty());
    const Axis_Titles titles = Titles_Of(kind);
    Row_Axis->setTitleText(QString::fromUtf16(titles.Row));
    Value_Axis->setTitleText(QString::fromUtf16(titles.Value));
    if (Table) {
        const float row_low = Curve_Row_Value(*Table, 0),
                    row_high = Curve_Row_Value(*Table, Table->Row_Count - 1);
        // A table with one row would give an empty range, so the axis spans at least 1.
        Row_Axis->setRange(row_low, std::max(row_high, row_low + 1.0f));
        // The margin is a twentieth of the span, but at least 1: values from 10 to 60 give 2.5, so
        // the axis runs from 7 to 63 before applyNiceNumbers rounds it outward.
        const float margin = std::max(1.0f, (high - low) * 0.05f);
        Value_Axis->setRange(std::floor(low - margin), std::ceil(high + margin));
        // Ticks at whole fives of the row value, the range kept to the table's own rows.
        Row_Axis->setTickType(QValueAxis::TicksDynamic);
        Row_Axis->setTickAnchor(0);
        Row_Axis->setTickInterval(row_high - row_low >= 20 ? 5 : 1);
        Value_Axis->applyNiceNumbers();
    }
    // The old ring may lie outside the new table, so the caller marks the cell again after this
    // call.
    Selected->clear();
}

// Takes zero-based indices. A cell outside the table or without a finite value clears the ring, so
// it does not stay on the cell marked before.
void Curve_Plot::Mark_Cell(int row, int column) {
    if (!Table || row < 0 || column < 0 || row >= Table->Row_Count || column >= Table->Column_Count ||
        !std::isfinite(Table->Get_Value(row, column))) {
        Selected->clear();
        return;
    }
    Selected->replace(QList<QPointF>{QPointF(Curve_Row_Value(*Table, row), Table->Get_Value(row, column))});
}
