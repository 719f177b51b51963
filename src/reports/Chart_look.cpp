/*
 * Sets up what charts have in common: fonts and margins, a pair of axes, and pen-styled line
 * series. A chart adds its series first and calls Add_Chart_Axes last, because only series already
 * present get attached.
 */
#include "reports/Chart_look.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGuiApplication>
#include <QLegend>
#include <QPen>

void Apply_Chart_Look(QChart& chart, Qt::Alignment legend, int margin) {
    const QFont font = QGuiApplication::font();
    chart.setTitleFont(font);
    chart.legend()->setFont(font);
    chart.legend()->setAlignment(legend);
    chart.legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart.setMargins(QMargins(margin, margin, margin, margin));
    chart.setBackgroundRoundness(0);
}

void Add_Chart_Axes(QChart& chart, QAbstractAxis* bottom, QAbstractAxis* left) {
    const QFont font = QGuiApplication::font();
    for (QAbstractAxis* axis : {bottom, left}) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
    chart.addAxis(bottom, Qt::AlignBottom);
    chart.addAxis(left, Qt::AlignLeft);
    // Runs after addAxis because a series can attach only to an axis its chart already holds.
    for (QAbstractSeries* s : chart.series()) {
        s->attachAxis(bottom);
        s->attachAxis(left);
    }
}

QLineSeries* Add_Chart_Line(QChart& chart, const QColor& ink, Qt::PenStyle style, qreal width) {
    // The chart owns the line; the returned pointer is for filling it, not for deleting.
    auto* line = new QLineSeries(&chart);
    line->setPen(QPen(ink, width, style));
    chart.addSeries(line);
    return line;
}
