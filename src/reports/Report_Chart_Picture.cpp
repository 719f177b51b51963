#include "reports/Report_Chart_Picture.h"

#include "model/R_component.h"

#if QX580_CHARTS
#include "reports/Area_Strength_Chart.h"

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
    QImage image(Width * Scale, Height * Scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(image.rect()), QRectF(0, 0, Width, Height));
    }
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
#else
QString Area_Chart(const R_Component&, bool) {
    return QString();
}
#endif

} // namespace Report_Chart_Picture
