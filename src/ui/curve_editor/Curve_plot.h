#pragma once

#include "curves/Curve_monotony.h"

#include <QChartView>

#include <vector>

class QChart;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class S_Table;

// The curve editor's plot of the table being edited: one line per column against the row value,
// the selected cell ringed, the cells that break the table's order starred.
class Curve_Plot : public QChartView {
    Q_OBJECT
public:
    enum class Kind { Strength, Angle, Side, Pump };
    explicit Curve_Plot(QWidget* parent = nullptr);

    void Show_Table(const S_Table* table, Kind kind, const std::vector<Table_Cell>& faults);
    void Mark_Cell(int row, int column);

    QChart* Plot = nullptr;
    std::vector<QLineSeries*> Lines; // one per table column
    QScatterSeries* Selected = nullptr;
    QScatterSeries* Faults = nullptr;
    QValueAxis* Row_Axis = nullptr;
    QValueAxis* Value_Axis = nullptr;

private:
    const S_Table* Table = nullptr;
};
