/*
 * Holds the area chart and the batch histogram side by side and makes each one only when it is
 * needed. The panel keeps the figures and stale flags itself, so Show and Set_Stale work before
 * there is a chart, and Build hands over the latest values. Build is queued by the first paint or
 * called directly by the accessors. The histogram is always made after the area chart.
 */
#include "ui/main_window/Area_chart_panel.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QTimer>

Area_Chart_Panel::Area_Chart_Panel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Area_Chart_Panel"));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    setMinimumHeight(120);
}

void Area_Chart_Panel::Show(const Area_Chart_Figures& figures, bool stale) {
    Figures = figures;
    Stale = stale;
    if (Chart_)
        Chart_->Show(Figures, Stale);
}

void Area_Chart_Panel::Set_Stale(bool stale) {
    Stale = stale;
    if (Chart_)
        Chart_->Set_Stale(stale);
}

Area_Strength_Chart* Area_Chart_Panel::Chart() {
    Build();
    return Chart_;
}

QChartView* Area_Chart_Panel::View() {
    Build();
    return View_;
}

void Area_Chart_Panel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Made once the window's first frame is out: the start shows the window, then the chart.
    if (!Chart_ && !Build_Queued) {
        // More paints can arrive before the timer fires; the flag keeps them from queuing Build
        // again.
        Build_Queued = true;
        QTimer::singleShot(0, this, &Area_Chart_Panel::Build);
    }
}

void Area_Chart_Panel::Build() {
    // The queued call can arrive after an accessor has already built the chart; a second one must
    // not be made.
    if (Chart_)
        return;
    Chart_ = new Area_Strength_Chart;
    View_ = new QChartView(Chart_, this);
    View_->setObjectName(QStringLiteral("Area_Chart_View"));
    View_->setRenderHint(QPainter::Antialiasing);
    // Position 0 keeps the area chart to the left of the histogram, which is appended.
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, View_, 1);
    connect(Chart_, &Area_Strength_Chart::Area_Clicked, this, &Area_Chart_Panel::Area_Clicked);
    Chart_->Show(Figures, Stale);
}

void Area_Chart_Panel::Show_Batch(const Batch_Histogram_Figures* figures) {
    if (figures)
        Batch = *figures;
    else
        Batch.reset();
    Batch_Stale = false;
    // Clearing a histogram that was never made must not cause both charts to be built.
    if (!Batch && !Batch_View_)
        return;
    Batch_Chart();
    // On clearing, empty figures replace the old ones, so the hidden chart does not keep results
    // that are gone.
    Batch_Chart_->Show(Batch ? *Batch : Batch_Histogram_Figures{});
    Batch_Chart_->Set_Stale(false);
    Batch_View_->setVisible(Batch.has_value());
}

void Area_Chart_Panel::Set_Batch_Stale(bool stale) {
    // Only existing figures can be stale: without a batch, true is stored as false.
    Batch_Stale = stale && Batch.has_value();
    if (Batch_Chart_)
        Batch_Chart_->Set_Stale(Batch_Stale);
}

Batch_Histogram_Chart* Area_Chart_Panel::Batch_Chart() {
    Build();
    if (!Batch_Chart_) {
        Batch_Chart_ = new Batch_Histogram_Chart;
        Batch_View_ = new QChartView(Batch_Chart_, this);
        Batch_View_->setObjectName(QStringLiteral("Batch_Chart_View"));
        Batch_View_->setRenderHint(QPainter::Antialiasing);
        // Half the pane: the ten bins need the width to name themselves.
        static_cast<QHBoxLayout*>(layout())->addWidget(Batch_View_, 1);
        Batch_View_->setVisible(Batch.has_value());
    }
    return Batch_Chart_;
}

QChartView* Area_Chart_Panel::Batch_View() {
    Batch_Chart();
    return Batch_View_;
}
