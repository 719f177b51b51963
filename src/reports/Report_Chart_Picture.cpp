/*
 * Turns a component's or a batch's figures into a PNG data URL for the report. Area_Chart and
 * Batch_Chart return early when there is nothing to draw; otherwise each fills a chart on its
 * stack and passes it to Png_Url, which renders it through a temporary scene. Without QX580_CHARTS
 * both just return an empty string.
 */
#include "reports/Report_Chart_Picture.h"

#include "evaluation/Batch_evaluation.h"
#include "model/Labels.h"
#include "model/R_component.h"

#if QX580_CHARTS
#include "reports/Area_Strength_Chart.h"
#include "reports/Batch_Histogram_Chart.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#endif

namespace Report_Chart_Picture {

#if QX580_CHARTS
namespace {

QString Png_Url(QChart& chart) {
    // Charts are graphics items: they draw only in a widget application.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QString();
    QGraphicsScene scene;
    scene.addItem(&chart);
    chart.setBackgroundVisible(false);
    chart.resize(Width, Height);
    // 1920 x 750 pixels for a layout of 640 x 250. The chart keeps its layout size and the painter
    // scales it up, so text and lines are drawn sharp at the larger size.
    QImage image(Width * Scale, Height * Scale, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the chart's own background is switched off above.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(image.rect()), QRectF(0, 0, Width, Height));
    }
    // A scene deletes the items it still holds when it is destroyed; this chart belongs to the
    // caller's stack, so it must leave first.
    scene.removeItem(&chart);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QString();
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

QString Area_Chart(const R_Component& component, bool stale) {
    const Area_Chart_Figures figures = Area_Chart_Figures_Of(component);
    if (!figures.Evaluated)
        return QString();
    Area_Strength_Chart chart;
    chart.Show(figures, stale);
    // The picture carries its own heading, so a page never ends between the two.
    if (!stale)
        chart.setTitle(QStringLiteral("测区强度图"));
    return Png_Url(chart);
}

QString Batch_Chart(const Batch_Report_Texts& batch) {
    if (batch.Area_Strengths.empty())
        return QString();
    Batch_Histogram_Figures figures;
    figures.Area_Strengths = batch.Area_Strengths;
    figures.Component_Estimates = batch.Component_Estimates;
    figures.Mean = batch.Mean_Value;
    figures.E = batch.E_Value;
    // The grade text is reduced to its number, "C30" to 30; a text without a grade gives 0, which
    // leaves out the design line.
    figures.Grade_MPa = Grade_Strength(Labels::Grade(batch.Grade_Index).c_str());
    Batch_Histogram_Chart chart;
    chart.Show(figures);
    return Png_Url(chart);
}
#else
QString Area_Chart(const R_Component&, bool) {
    return QString();
}
QString Batch_Chart(const Batch_Report_Texts&) {
    return QString();
}
#endif

} // namespace Report_Chart_Picture
