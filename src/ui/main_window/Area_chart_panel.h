#pragma once

#include "reports/Area_Strength_Chart.h"
#include "reports/Batch_Histogram_Chart.h"

#include <optional>

#include <QWidget>

class QChartView;

// The area-strength chart under the area grid. The chart itself is made just after the panel is
// first painted (or when first asked for): the start-up's first frame does not wait for it.
class Area_Chart_Panel : public QWidget {
    Q_OBJECT
public:
    explicit Area_Chart_Panel(QWidget* parent = nullptr);

    // What to show; kept until the chart is made.
    void Show(const Area_Chart_Figures& figures, bool stale);
    void Set_Stale(bool stale);

    Area_Strength_Chart* Chart();
    QChartView* View();

    // The batch histogram beside the chart: shown after a batch run, gone (null) when the batch
    // figures are cleared.
    void Show_Batch(const Batch_Histogram_Figures* figures);
    void Set_Batch_Stale(bool stale);
    bool Batch_Shown() const { return Batch.has_value(); }
    Batch_Histogram_Chart* Batch_Chart();
    QChartView* Batch_View();

signals:
    void Area_Clicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Build();
    Area_Chart_Figures Figures;
    bool Stale = false;
    bool Build_Queued = false;
    QChartView* View_ = nullptr;
    Area_Strength_Chart* Chart_ = nullptr;
    std::optional<Batch_Histogram_Figures> Batch;
    bool Batch_Stale = false;
    QChartView* Batch_View_ = nullptr;
    Batch_Histogram_Chart* Batch_Chart_ = nullptr;
};
