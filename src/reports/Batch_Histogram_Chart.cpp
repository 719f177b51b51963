/*
 * Draws a batch's pooled area strengths as a bar histogram, with upright lines for the mean, the
 * 推定值 and the design grade and a row of triangles for the component estimates. The constructor
 * builds the series and axes once; Show refills them and fits the count axis, and Paint sets
 * colours and title from the stale flag. Bars, lines and triangles agree because Histogram_Counts
 * and Histogram_Position both start from Drawn_Strength and the same bin width.
 */
#include "reports/Batch_Histogram_Chart.h"

#include "reports/Area_Strength_Chart.h"
#include "reports/Chart_look.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr float Bin_Width = 5.0f;
const QColor Ink(0x20, 0x20, 0x20), Bar_Fill(0x9c, 0xc3, 0xa6), Grey(0x9a, 0x9a, 0x9a);

// 60.0 gives floor(50 / 5) = 10, one past the last bin, and the clamp moves it into bin 9. A
// strength on an inner edge belongs to the higher bin: 15.0 gives 1.
int Bin_Of(float value) {
    const float v = Drawn_Strength(value);
    return std::clamp(static_cast<int>(std::floor((v - Chart_Low) / Bin_Width)), 0, Histogram_Bins - 1);
}

} // namespace

std::vector<int> Histogram_Counts(const std::vector<float>& strengths) {
    std::vector<int> counts(Histogram_Bins, 0);
    for (float v : strengths)
        ++counts[std::size_t(Bin_Of(v))];
    return counts;
}

// Bar i is centred on i, so the first bin starts at -0.5: 32.5 gives 22.5 / 5 - 0.5 = 4.0, the
// middle of the bar from 30 to 35.
double Histogram_Position(float value) {
    return (Drawn_Strength(value) - Chart_Low) / Bin_Width - 0.5;
}

Batch_Histogram_Chart::Batch_Histogram_Chart() {
    Apply_Chart_Look(*this, Qt::AlignRight, 4);
    setTitle(QStringLiteral("批测区强度分布"));
    auto* bars = new QBarSeries(this);
    Count_Set = new QBarSet(QStringLiteral("测区数"), this);
    bars->append(Count_Set);
    bars->setBarWidth(0.9);
    addSeries(bars);
    Mean_Line = Add_Chart_Line(*this, Ink, Qt::SolidLine, 2);
    E_Line = Add_Chart_Line(*this, Ink, Qt::DashDotLine, 2);
    Grade_Line = Add_Chart_Line(*this, Ink, Qt::DotLine, 2.5);
    Estimate_Marks = new QScatterSeries(this);
    Estimate_Marks->setName(QStringLiteral("构件推定值"));
    Estimate_Marks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    Estimate_Marks->setMarkerSize(10);
    addSeries(Estimate_Marks);
    Bin_Axis = new QBarCategoryAxis(this);
    QStringList bins;
    for (int i = 0; i < Histogram_Bins; ++i)
        bins << QString::number(10 + 5 * i);
    Bin_Axis->append(bins);
    // Each bin is named by where it starts: the pane is narrow, "10~15" would be cut.
    Bin_Axis->setTitleText(QStringLiteral("测区强度（MPa，每5 MPa一档）"));
    Count_Axis = new QValueAxis(this);
    Count_Axis->setTitleText(QStringLiteral("测区数"));
    Count_Axis->setLabelFormat(QStringLiteral("%.0f"));
    // Comes after the last addSeries, since a series added later would not be attached to these
    // axes.
    Add_Chart_Axes(*this, Bin_Axis, Count_Axis);
    Show(Batch_Histogram_Figures{});
}

void Batch_Histogram_Chart::Show(const Batch_Histogram_Figures& f) {
    const std::vector<int> counts = Histogram_Counts(f.Area_Strengths);
    // Without this, the appends below would add ten more values behind the old ones.
    Count_Set->remove(0, Count_Set->count());
    // Starting at 1 keeps a usable axis with no areas: the ceiling is then 3, with steps of 1.
    int top = 1;
    for (int c : counts) {
        Count_Set->append(c);
        top = std::max(top, c);
    }
    // Room above the tallest bar for the estimates' marks.
    // Whole-number ticks, at most seven steps, so no count is labelled by a rounded fraction.
    const int ceiling = int(std::ceil(top + 1.5));
    // Both divisions round up. A tallest bar of 20 gives ceiling 22, step 28 / 7 = 4 and 25 / 4 =
    // 6 steps, so the axis runs to 24 with 7 ticks.
    const int step = (ceiling + 6) / 7;
    const int steps = (ceiling + step - 1) / step;
    Count_Axis->setRange(0, steps * step);
    Count_Axis->setTickCount(steps + 1);
    const bool shown = !f.Area_Strengths.empty();
    // Clears even a line that is not to be shown, so none stays from earlier figures. It ends at
    // top + 0.5, just under the triangles at top + 1.0.
    auto upright = [&](QLineSeries* line, float value, bool visible) {
        line->clear();
        if (visible)
            line->append(
                {QPointF(Histogram_Position(value), 0), QPointF(Histogram_Position(value), top + 0.5)});
    };
    // A mean of exactly 0 counts as no mean: neither line nor legend entry appears.
    upright(Mean_Line, f.Mean, shown && f.Mean != 0.0f);
    upright(E_Line, f.E, shown);
    upright(Grade_Line, float(f.Grade_MPa), shown && f.Grade_MPa > 0);
    Mean_Line->setName(QStringLiteral("平均值 %1").arg(double(f.Mean), 0, 'f', 1));
    E_Line->setName(QStringLiteral("推定值 %1").arg(double(f.E), 0, 'f', 1));
    Grade_Line->setName(QStringLiteral("设计强度 C%1").arg(f.Grade_MPa));
    Estimate_Marks->clear();
    for (float e : f.Component_Estimates)
        Estimate_Marks->append(Histogram_Position(e), top + 1.0);
    // A series without points still has its legend entry, so the entries are hidden under the same
    // conditions as the drawing.
    for (QAbstractSeries* s : series())
        for (QLegendMarker* marker : legend()->markers(s))
            marker->setVisible(shown && (s != Grade_Line || f.Grade_MPa > 0) &&
                               (s != Mean_Line || f.Mean != 0.0f) &&
                               (s != Estimate_Marks || !f.Component_Estimates.empty()));
    Paint();
}

void Batch_Histogram_Chart::Set_Stale(bool stale) {
    if (stale == Stale)
        return;
    Stale = stale;
    Paint();
}

void Batch_Histogram_Chart::Paint() {
    Count_Set->setColor(Stale ? Grey.lighter(140) : Bar_Fill);
    Count_Set->setBorderColor(Stale ? Grey : Ink);
    for (QLineSeries* line : {Mean_Line, E_Line, Grade_Line}) {
        // Changes a copy of the pen, so width and dash pattern survive the new colour.
        QPen pen = line->pen();
        pen.setColor(Stale ? Grey : Ink);
        line->setPen(pen);
    }
    Estimate_Marks->setColor(Stale ? Grey : QColor(0x1f, 0x4e, 0x9a));
    Estimate_Marks->setBorderColor(Stale ? Grey : Ink);
    setTitle(Stale ? QStringLiteral("批测区强度分布（数据已修改，请重新计算）")
                   : QStringLiteral("批测区强度分布"));
}
