#pragma once

#include <QChart>

#include <vector>

class QBarCategoryAxis;
class QBarSet;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// What the batch histogram shows: the pooled areas' strengths and the batch's figures.
struct Batch_Histogram_Figures {
    std::vector<float> Area_Strengths;
    std::vector<float> Component_Estimates;
    float Mean = 0, E = 0;
    int Grade_MPa = 0;
};

// How many pooled areas fall in each 5 MPa bin from 10.0 to 60.0; values beyond lie in the end bins.
constexpr int Histogram_Bins = 10;
std::vector<int> Histogram_Counts(const std::vector<float>& strengths);
// Where strength `value` lies on the bins' axis (bin i spans i - 0.5 to i + 0.5).
double Histogram_Position(float value);

class Batch_Histogram_Chart : public QChart {
    Q_OBJECT
public:
    Batch_Histogram_Chart();
    void Show(const Batch_Histogram_Figures& figures);
    void Set_Stale(bool stale);
    bool Is_Stale() const { return Stale; }

    QBarSet* Count_Set = nullptr;
    QLineSeries* Mean_Line = nullptr;
    QLineSeries* E_Line = nullptr;
    QLineSeries* Grade_Line = nullptr;
    QScatterSeries* Estimate_Marks = nullptr; // one per component estimate
    QBarCategoryAxis* Bin_Axis = nullptr;
    QValueAxis* Count_Axis = nullptr;

private:
    void Paint();
    bool Stale = false;
};
