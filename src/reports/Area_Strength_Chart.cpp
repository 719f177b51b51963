/*
 * Draws a component's area strengths as bars, with horizontal lines for the mean, minimum,
 * estimated and design strengths. Area_Chart_Figures_Of copies the numbers out of the component,
 * Show rebuilds points, labels and legend from that copy, and Paint_Series sets colours and title.
 * Show and Set_Stale both end in Paint_Series, which relies on the stored Figures and Stale, so
 * these must be updated first.
 */
#include "reports/Area_Strength_Chart.h"

#include "evaluation/Component_evaluation.h"
#include "evaluation/Result_text.h"
#include "model/Labels.h"
#include "model/R_component.h"
#include "reports/Chart_look.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <cmath>
#include <cstdlib>

const QString Area_Strength_Chart::Not_Evaluated_Text = QStringLiteral("构件尚未计算");

namespace {

const QColor Ink(0x20, 0x20, 0x20), Bar_Fill(0x8f, 0xa9, 0xcf), Grey(0xb8, 0xb8, 0xb8),
    Stale_Ink(0x9a, 0x9a, 0x9a);

// Clearing comes first, so a level that is not shown keeps no points from an earlier component.
void Set_Level(QLineSeries* line, qreal left, qreal right, qreal y, bool shown) {
    line->clear();
    if (shown)
        line->append({QPointF(left, y), QPointF(right, y)});
}

} // namespace

// The negated comparison also catches NaN, which is drawn at Chart_Low.
float Drawn_Strength(float value) {
    if (!(value >= Chart_Low))
        return Chart_Low;
    return value > Chart_High ? Chart_High : value;
}

// True exactly when Drawn_Strength has to replace the value, so a mark appears on each bar whose
// height is not its real strength.
bool Beyond_Limits(float value) {
    return !(value >= Chart_Low) || value > Chart_High;
}

// "C30" gives 30. Null, another first letter or no digits after the C gives 0, which Show takes as
// no design strength and draws no line.
int Grade_Strength(const char* grade_text) {
    if (!grade_text || (grade_text[0] != 'C' && grade_text[0] != 'c'))
        return 0;
    return std::atoi(grade_text + 1);
}

// Strengths are copied even for a component never evaluated; Evaluated is what keeps Show from
// drawing them. The count is capped at Max_Areas before it is used as an index.
Area_Chart_Figures Area_Chart_Figures_Of(const R_Component& c) {
    Area_Chart_Figures f;
    f.Evaluated = !Never_Evaluated(c) && c.Areas_Number > 0;
    const unsigned areas = std::min<unsigned>(c.Areas_Number, R_Component::Max_Areas);
    for (unsigned a = 0; a < areas; ++a)
        f.Strengths.push_back(c.Area(a).Strength_Corrected);
    f.Mean = c.Strength_Avg;
    f.Min = c.Strength_Min;
    f.E = c.Strength_E;
    f.Grade_MPa = Grade_Strength(Labels::Grade(c.Strength_Grade).c_str());
    return f;
}

// The series and axes must all exist before the closing Show call, which uses them to put the
// chart in its empty, not evaluated state.
Area_Strength_Chart::Area_Strength_Chart() {
    Apply_Chart_Look(*this, Qt::AlignRight, 4);

    Bars = new QBarSeries(this);
    Strength_Set = new QBarSet(QStringLiteral("测区强度"), this);
    Bars->append(Strength_Set);
    Bars->setBarWidth(0.6);
    addSeries(Bars);
    Mean_Line = Add_Chart_Line(*this, Ink, Qt::SolidLine, 2);
    Min_Line = Add_Chart_Line(*this, Ink, Qt::DashLine, 1.5);
    E_Line = Add_Chart_Line(*this, Ink, Qt::DashDotLine, 2);
    Grade_Line = Add_Chart_Line(*this, Ink, Qt::DotLine, 2.5);
    Limit_Marks = new QScatterSeries(this);
    Limit_Marks->setName(QStringLiteral("超出10.0~60.0"));
    Limit_Marks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    Limit_Marks->setMarkerSize(11);
    addSeries(Limit_Marks);

    Area_Axis = new QBarCategoryAxis(this);
    Area_Axis->setTitleText(QStringLiteral("测区"));
    Strength_Axis = new QValueAxis(this);
    Strength_Axis->setTitleText(QStringLiteral("强度（MPa）"));
    Strength_Axis->setRange(0, 70);
    // Eight ticks over 0 to 70 put a label at every 10 MPa.
    Strength_Axis->setTickCount(8);
    Strength_Axis->setLabelFormat(QStringLiteral("%.0f"));
    Add_Chart_Axes(*this, Area_Axis, Strength_Axis);
    // The emitted index counts from 0, while the axis labels count from 1: a click on bar "3"
    // sends 2.
    connect(Bars, &QBarSeries::clicked, this, [this](int index, QBarSet*) { emit Area_Clicked(index); });
    Show(Area_Chart_Figures{}, false);
}

void Area_Strength_Chart::Show(const Area_Chart_Figures& figures, bool stale) {
    Figures = figures;
    Stale = stale;
    const bool shown = figures.Evaluated;
    const int n = shown ? static_cast<int>(figures.Strengths.size()) : 0;
    QStringList numbers;
    QList<qreal> values;
    Limit_Marks->clear();
    for (int i = 0; i < n; ++i) {
        const float v = figures.Strengths[static_cast<std::size_t>(i)];
        numbers << QString::number(i + 1);
        values << Drawn_Strength(v);
        // The mark sits at x = i, the centre of the bar, and at the clamped height, so it touches
        // the bar's top.
        if (Beyond_Limits(v))
            Limit_Marks->append(i, Drawn_Strength(v));
    }
    Strength_Set->remove(0, Strength_Set->count());
    Strength_Set->append(values);
    Area_Axis->clear();
    if (n > 0)
        Area_Axis->append(numbers);
    // The levels span the whole row of bars: category i sits at x = i. A mean of exactly 0 was
    // not computed (an area below 10.0): it shows "-.-" in the panel and no line here.
    const qreal left = -0.5, right = n - 0.5;
    const bool mean = shown && figures.Mean != 0.0f, grade = shown && figures.Grade_MPa > 0;
    Set_Level(Mean_Line, left, right, Drawn_Strength(figures.Mean), mean);
    Set_Level(Min_Line, left, right, Drawn_Strength(figures.Min), shown);
    Set_Level(E_Line, left, right, Drawn_Strength(figures.E), shown);
    Set_Level(Grade_Line, left, right, figures.Grade_MPa, grade);
    auto q = [](const std::string& text) { return QString::fromLatin1(text.c_str()); };
    Mean_Line->setName(QStringLiteral("平均值 %1").arg(q(Result_Text::Mean(figures.Mean, true))));
    Min_Line->setName(QStringLiteral("最小值 %1").arg(q(Result_Text::Strength(figures.Min, true))));
    E_Line->setName(QStringLiteral("推定值 %1").arg(q(Result_Text::Strength(figures.E, true))));
    Grade_Line->setName(QStringLiteral("设计强度 C%1").arg(figures.Grade_MPa));
    const bool marks = Limit_Marks->count() > 0;
    Limit_Marks->setVisible(marks);
    // Legend entries are switched one by one, because a level without points would otherwise still
    // be listed with its name.
    auto legend_of = [this](QAbstractSeries* s, bool visible) {
        for (QLegendMarker* marker : legend()->markers(s))
            marker->setVisible(visible);
    };
    legend_of(Bars, shown);
    legend_of(Mean_Line, mean);
    legend_of(Min_Line, shown);
    legend_of(E_Line, shown);
    legend_of(Grade_Line, grade);
    legend_of(Limit_Marks, shown && marks);
    Paint_Series();
}

// The figures stay the same, so a repaint is enough and the points are not rebuilt.
void Area_Strength_Chart::Set_Stale(bool stale) {
    if (stale == Stale)
        return;
    Stale = stale;
    Paint_Series();
}

void Area_Strength_Chart::Paint_Series() {
    // Without an evaluation there is nothing to be out of date, so the stale flag alone changes
    // neither colours nor title.
    const bool grey = Stale && Figures.Evaluated;
    Strength_Set->setColor(grey ? Grey.lighter(115) : Bar_Fill);
    Strength_Set->setBorderColor(grey ? Grey : Ink);
    for (QLineSeries* line : {Mean_Line, Min_Line, E_Line, Grade_Line}) {
        // Only the colour of the pen is replaced; the width and dash pattern from the constructor
        // still tell the lines apart.
        QPen pen = line->pen();
        pen.setColor(grey ? Stale_Ink : Ink);
        line->setPen(pen);
    }
    Limit_Marks->setColor(grey ? Grey : QColor(0xc0, 0x00, 0x00));
    Limit_Marks->setBorderColor(grey ? Stale_Ink : Ink);
    if (!Figures.Evaluated)
        setTitle(Not_Evaluated_Text);
    else
        setTitle(Stale ? QStringLiteral("数据已修改，请重新计算") : QString());
    setTitleBrush(grey ? QBrush(QColor(0xc0, 0x00, 0x00)) : QBrush(Ink));
}
