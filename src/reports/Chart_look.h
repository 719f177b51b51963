#pragma once

#include <QColor>
#include <QLineSeries>
#include <Qt>

class QAbstractAxis;
class QChart;

// What every chart of the program shares: the application's (CJK) font for titles, legend and
// axes, markers drawn as their series, square corners.
void Apply_Chart_Look(QChart& chart, Qt::Alignment legend, int margin);
// Adds the two axes in the application's font and attaches every series the chart has so far.
void Add_Chart_Axes(QChart& chart, QAbstractAxis* bottom, QAbstractAxis* left);
// A line series in `ink`, told apart from the others by its dash pattern (black and white print).
QLineSeries* Add_Chart_Line(QChart& chart, const QColor& ink, Qt::PenStyle style, qreal width);
