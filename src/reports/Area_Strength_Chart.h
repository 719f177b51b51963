#pragma once

#include <QChart>

#include <vector>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class R_Component;

// What the area-strength chart shows of one component, read from its record alone.
struct Area_Chart_Figures {
    bool Evaluated = false;
    std::vector<float> Strengths; // each area's 修正后强度, as stored
    float Mean = 0, Min = 0, E = 0;
    int Grade_MPa = 0; // the design grade's strength (C30: 30); 0 when the component has none
};
Area_Chart_Figures Area_Chart_Figures_Of(const R_Component& component);

// The strengths the curve converts lie in [10.0, 60.0]; beyond, a value is drawn at the limit.
constexpr float Chart_Low = 10.0f, Chart_High = 60.0f;
float Drawn_Strength(float value);
bool Beyond_Limits(float value);
// "C30" gives 30; 0 for a text without a grade.
int Grade_Strength(const char* grade_text);

// Bars of the areas' strengths with lines for the mean, minimum, 推定值 and the design grade.
// Readable in black and white: the lines differ by dash pattern, not only by colour.
class Area_Strength_Chart : public QChart {
    Q_OBJECT
public:
    Area_Strength_Chart();

    void Show(const Area_Chart_Figures& figures, bool stale);
    void Set_Stale(bool stale);
    bool Is_Stale() const { return Stale; }
    bool Is_Empty() const { return !Figures.Evaluated; }
    // The short text shown when the component has not been evaluated.
    static const QString Not_Evaluated_Text;

    QBarSet* Strength_Set = nullptr;
    QBarSeries* Bars = nullptr;
    QScatterSeries* Limit_Marks = nullptr; // areas drawn at 10.0 or 60.0
    QLineSeries* Mean_Line = nullptr;
    QLineSeries* Min_Line = nullptr;
    QLineSeries* E_Line = nullptr;
    QLineSeries* Grade_Line = nullptr;
    QBarCategoryAxis* Area_Axis = nullptr;
    QValueAxis* Strength_Axis = nullptr;

signals:
    // The area (0-based) whose bar was clicked.
    void Area_Clicked(int index);

private:
    void Paint_Series();
    Area_Chart_Figures Figures;
    bool Stale = false;
};
