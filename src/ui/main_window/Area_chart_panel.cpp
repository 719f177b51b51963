#include "ui/main_window/Area_chart_panel.h"

#include <QChartView>
#include <QShowEvent>
#include <QVBoxLayout>

Area_Chart_Panel::Area_Chart_Panel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Area_Chart_Panel"));
    auto* layout = new QVBoxLayout(this);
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

void Area_Chart_Panel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Chart_)
        QMetaObject::invokeMethod(this, &Area_Chart_Panel::Build, Qt::QueuedConnection);
}

void Area_Chart_Panel::Build() {
    if (Chart_)
        return;
    Chart_ = new Area_Strength_Chart;
    View_ = new QChartView(Chart_, this);
    View_->setObjectName(QStringLiteral("Area_Chart_View"));
    View_->setRenderHint(QPainter::Antialiasing);
    layout()->addWidget(View_);
    connect(Chart_, &Area_Strength_Chart::Area_Clicked, this, &Area_Chart_Panel::Area_Clicked);
    Chart_->Show(Figures, Stale);
}
