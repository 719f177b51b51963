/*
 * Drives a Qt print preview from a paint callback, so the preview shows whatever that callback
 * draws. Both constructors end in the callback one, and Start and Stop set the Started flag that
 * Paint_Requested checks before it draws.
 */
#include "reports/Report_Viewer.h"

#include "reports/Report_Kit.h"

#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

// The lambda holds a reference, so the kit must outlive the viewer.
Report_Viewer::Report_Viewer(Report_Kit& kit, QWidget* parent)
    : Report_Viewer([&kit](QPagedPaintDevice& device, QPainter& painter) { return kit.Paint(device, painter, false); },
                    parent) {}

Report_Viewer::Report_Viewer(Painter paint, QWidget* parent)
    : QWidget(parent), Paint(std::move(paint)), Printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // The preview lays out its pages from this printer, so the page setup comes first.
    Report_Kit::Setup_Page(*Printer);
    Preview = new QPrintPreviewWidget(Printer.get(), this);
    Preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    Preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Preview);
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, &Report_Viewer::Paint_Requested);
}

// Defined here, where QPrinter is a complete type, because the unique_ptr member needs that to
// delete it.
Report_Viewer::~Report_Viewer() = default;

void Report_Viewer::Paint_Requested(QPrinter* printer) {
    if (!Started)
        return;
    QPainter painter(printer);
    Paint(*printer, painter);
}

void Report_Viewer::Start() {
    // Set first: updatePreview emits paintRequested, and Paint_Requested draws nothing while this
    // is false.
    Started = true;
    Preview->updatePreview();
}

void Report_Viewer::Stop() {
    Started = false;
    Preview->updatePreview();
}

int Report_Viewer::Page_Count() const {
    return Started ? Preview->pageCount() : 0;
}
