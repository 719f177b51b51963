#pragma once

#include "reports/Report_Feed.h"
#include "reports/Report_Kit.h"

#include <QDialog>

class QAction;
class Report_Viewer;

// The print preview window: owns the report object and the feed that printing uses too, and
// shows one report at a time, modally, with its pages filling the window.
class TReport_Print_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Print_Preview(QWidget* parent = nullptr);
    ~TReport_Print_Preview() override;

    // Shows the window maximised until the user closes it.
    int Show_Modal();
    // "导出PDF": asks for a file name and writes the report shown.
    void Export_Pdf_ActExecute();

    Report_Kit Grid_Report;
    Report_Feed Feed;
    // Made when the window is first shown.
    Report_Viewer* Gr_Print_Preview = nullptr;
    QAction* Export_Pdf_Act = nullptr;
    QAction* Print_Act = nullptr;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};
