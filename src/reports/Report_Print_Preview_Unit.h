#pragma once

#include "reports/Report_Feed.h"
#include "reports/Report_Kit.h"

#include <QDialog>

#include <filesystem>
#include <functional>

class QAction;
class QLabel;
class QPagedPaintDevice;
class QPainter;
class Report_Viewer;

// The print preview window: owns the report object and the feed that printing uses too, and
// shows every report of one command (all area reports of the ticked components) in one window,
// with page navigation, zoom, print and 导出PDF of everything shown.
class TReport_Print_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Print_Preview(QWidget* parent = nullptr);
    ~TReport_Print_Preview() override;

    // Draws every page to show, starting on the device's first page; false on failure or 取消.
    using Pages_Painter = std::function<bool(QPagedPaintDevice& device, QPainter& painter)>;
    // What the next showing shows; empty: the kit's one report.
    void Set_Pages(Pages_Painter paint) { Pages = std::move(paint); }

    // Shows the window until the user closes it: at its remembered size, or most of the screen.
    int Show_Modal();
    // "导出PDF": asks for a file name and writes every page shown.
    void Export_Pdf_ActExecute();
    // "打印": the print dialog, then every page shown.
    void Print_ActExecute();

    // Where the window's size is kept between runs (empty: only for this run).
    std::filesystem::path Size_File;
    // What the pages are drawn for while they are drawn: "打印预览", "打印" or "导出PDF".
    QString Painting_For;

    Report_Kit Grid_Report;
    Report_Feed Feed;
    // Made when the window is first shown.
    Report_Viewer* Gr_Print_Preview = nullptr;
    QAction* Export_Pdf_Act = nullptr;
    QAction* Print_Act = nullptr;
    QAction* First_Page_Act = nullptr;
    QAction* Prev_Page_Act = nullptr;
    QAction* Next_Page_Act = nullptr;
    QAction* Last_Page_Act = nullptr;
    QAction* Fit_Width_Act = nullptr;
    QAction* Fit_Page_Act = nullptr;
    QAction* Actual_Size_Act = nullptr;
    QLabel* Page_Lbl = nullptr;

    int Page_Count() const;
    int Current_Page() const;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool Paint_Pages(QPagedPaintDevice& device, QPainter& painter, const QString& purpose);
    void Go_To(int page);
    void Show_Page_Number();
    QSize Stored_Size() const;
    void Store_Size() const;

    Pages_Painter Pages;
};
