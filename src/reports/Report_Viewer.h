#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QPrintPreviewWidget;
class Report_Kit;

// The preview control: shows the kit's report (or the pages `paint` draws) between Start and Stop.
class Report_Viewer : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<bool(QPagedPaintDevice& device, QPainter& painter)>;
    explicit Report_Viewer(Report_Kit& kit, QWidget* parent = nullptr);
    explicit Report_Viewer(Painter paint, QWidget* parent = nullptr);
    ~Report_Viewer() override;

    // Fetches the report afresh and shows its pages.
    void Start();
    // Lets the pages go; the control shows nothing until the next Start.
    void Stop();
    bool Is_Started() const { return Started; }
    int Page_Count() const;
    QPrintPreviewWidget* Pages() const { return Preview; }

private:
    void Paint_Requested(QPrinter* printer);

    Painter Paint;
    std::unique_ptr<QPrinter> Printer;
    QPrintPreviewWidget* Preview = nullptr;
    bool Started = false;
};
