// The area-strength chart under the area grid, and the room the user gives it.
#include "ui/main_window/Main_Form_Unit.h"

#if QX580_CHARTS
#include "config/Rebound_tester_config.h"
#include "model/Labels.h"
#include "ui/main_window/Area_chart_panel.h"
#include "ui/main_window/Areas_grid_view.h"
#include "ui_Main_Form_Unit.h"

#include <QSettings>
#include <QSplitter>
#include <QTimer>

namespace {

// Puts the area grid and a chart panel into a vertical splitter, feeds the panel the figures of
// the current component and of the batch, and keeps the split's sizes in an ini file.
// Set_Up_Area_Chart must run first, since the other methods use Area_Chart and Chart_Splitter
// without a check. New figures replace what is shown, while Show_Charts_Stale passes on only the
// two out-of-date flags. With QX580_CHARTS off the same methods have empty bodies, so callers need
// no condition of their own.
constexpr int Corrected_Strength_Column = 25;

QString Layout_File() {
    return QString::fromStdU16String((Config().Setting_Dir / "Window.ini").u16string());
}

} // namespace

void TMain_Form::Set_Up_Area_Chart() {
    // The grid and, under it, the chart share the grid's place beside the component list.
    Chart_Splitter = new QSplitter(Qt::Vertical, ui->Areas_Splitter);
    Chart_Splitter->setObjectName(QStringLiteral("Chart_Splitter"));
    Chart_Splitter->setChildrenCollapsible(false);
    // The index is read while the grid still sits in Areas_Splitter; adding the grid to the new
    // splitter takes it out, so the new splitter ends up in the grid's old slot.
    const int grid_at = ui->Areas_Splitter->indexOf(ui->Areas_Grid);
    ui->Areas_Splitter->insertWidget(grid_at, Chart_Splitter);
    Chart_Splitter->addWidget(ui->Areas_Grid);
    Area_Chart = new Area_Chart_Panel(Chart_Splitter);
    Chart_Splitter->addWidget(Area_Chart);
    Chart_Splitter->setStretchFactor(0, 3);
    Chart_Splitter->setStretchFactor(1, 2);
    ui->Areas_Splitter->setStretchFactor(grid_at, 1);
    connect(Area_Chart, &Area_Chart_Panel::Area_Clicked, this, [this](int index) {
        if (index >= 0 && index < ui->Areas_Grid->rowCount())
            ui->Areas_Grid->setCurrentCell(index, Corrected_Strength_Column);
    });
    // The room given is remembered across starts; written once the dragging stops.
    const QByteArray state =
        QSettings(Layout_File(), QSettings::IniFormat).value("Main_Window/Chart_Splitter").toByteArray();
    // A first start has no stored value and gives an empty array. That, or a state the splitter
    // rejects, falls back to 360 over 240, the same 3 to 2 as the stretch factors.
    if (state.isEmpty() || !Chart_Splitter->restoreState(state))
        Chart_Splitter->setSizes({360, 240});
    auto* save = new QTimer(this);
    save->setSingleShot(true);
    save->setInterval(400);
    connect(save, &QTimer::timeout, this, [this] { Save_Chart_Layout(); });
    // Each movement restarts the 400 ms single shot, so a long drag ends in one write.
    connect(Chart_Splitter, &QSplitter::splitterMoved, save, qOverload<>(&QTimer::start));
}

void TMain_Form::Save_Chart_Layout() {
    // An empty directory would turn the path into a bare Window.ini in the working directory.
    if (Config().Setting_Dir.empty())
        return;
    QSettings settings(Layout_File(), QSettings::IniFormat);
    settings.setValue("Main_Window/Chart_Splitter", Chart_Splitter->saveState());
}

void TMain_Form::Show_Area_Chart() {
    const R_Component* c = Cur_Component();
    if (!c)
        Area_Chart->Show(Area_Chart_Figures{}, false);
    else
        Area_Chart->Show(Area_Chart_Figures_Of(*c), Is_Stale(*c));
}

void TMain_Form::Show_Batch_Chart(const Batch_Figures* figures) {
    if (!figures) {
        Area_Chart->Show_Batch(nullptr);
        return;
    }
    Batch_Histogram_Figures shown;
    shown.Area_Strengths = figures->Area_Strengths;
    shown.Component_Estimates = figures->Component_Estimates;
    shown.Mean = figures->Avg_Value;
    shown.E = figures->E_Value;
    shown.Grade_MPa = Grade_Strength(Labels::Grade(figures->Grade).c_str());
    // The figures are a local of this function, so the pointer is good only for the length of the
    // call.
    Area_Chart->Show_Batch(&shown);
}

void TMain_Form::Show_Charts_Stale(bool component, bool batch) {
    Area_Chart->Set_Stale(component);
    Area_Chart->Set_Batch_Stale(batch);
}

#else
// A Windows build without Qt Charts (not for shipping): the window has no chart pane.
void TMain_Form::Set_Up_Area_Chart() {}
void TMain_Form::Save_Chart_Layout() {}
void TMain_Form::Show_Area_Chart() {}
void TMain_Form::Show_Batch_Chart(const Batch_Figures*) {}
void TMain_Form::Show_Charts_Stale(bool, bool) {}
#endif
